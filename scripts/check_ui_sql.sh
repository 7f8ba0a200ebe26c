#!/usr/bin/env bash
# Fails when a window library (src/*/ui) holds SQL text: statements belong to the logic
# libraries, which reach the store through its query API. Lists every line found.
# Usage: check_ui_sql.sh [source folder, default: src beside this script]
set -euo pipefail
SRC="${1:-$(dirname "$0")/../src}"
shopt -s nullglob
files=("$SRC"/*/ui/*.cpp "$SRC"/*/ui/*.h "$SRC"/*/*/ui/*.cpp "$SRC"/*/*/ui/*.h)
if [ ${#files[@]} -eq 0 ]; then
  echo "no window sources under $SRC" >&2
  exit 2
fi
# A string literal that opens a statement, or one that holds a clause of one.
statement='"[[:space:]]*(SELECT|Select|select|UPDATE|Update|update|DELETE|Delete|delete|INSERT|Insert|insert)[[:space:]]'
clause='"[^"]*\b(FROM|WHERE|ORDER BY|GROUP BY|JOIN|VALUES)\b[^"]*"'
found=$(grep -nHE "$statement|$clause" "${files[@]}" | grep -vE '^[^:]+:[0-9]+:[[:space:]]*//' || true)
if [ -n "$found" ]; then
  echo "SQL text in a window library (move it into the subsystem's logic library):"
  echo "$found"
  echo "$(echo "$found" | wc -l) line(s)"
  exit 1
fi
echo "no SQL text in ${#files[@]} window sources"
