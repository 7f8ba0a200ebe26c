#!/usr/bin/env bash
# Fails when a source outside the store (src/**, but src/store) holds the text of a raw
# UPDATE or DELETE statement (or one of their disguises: DELETE FROM, UPDATE ... SET in the
# middle of a text, INSERT ... ON CONFLICT DO UPDATE, REPLACE INTO, TRUNCATE) that the
# allow-list does not name. Such a statement writes rows without the record locks, so a
# workstation that has one of them in edit writes its own values back over it: rows the
# windows edit are changed through a cursor's edit and post (common/RecordLock.h).
#
# The allow-list (scripts/raw_writes_allowed.txt) has one entry a line:
#     path | fragment | reason
# `path` is relative to the folder scanned (a shell pattern: demo/*.cpp), `fragment` a text
# the statement's line holds, `reason` why that statement may bypass the locks. An entry
# without a reason, or one that no statement uses any more, fails the check too.
#
# Before the check itself the script checks itself on small trees it plants (a raw UPDATE
# must fail, an allowed one pass...), so that it cannot pass for having stopped finding.
#
# Usage: check_raw_writes.sh [source folder, default: src beside this script] [allow-list]
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
SRC="${1:-$HERE/../src}"
ALLOWED="${2:-$HERE/raw_writes_allowed.txt}"

# Statement text, on a line with its comments taken away. Case does not matter; the word
# must be followed by a space (a button named "delete" is no statement).
patterns_any_case=(
    '"[[:space:]]*(update|delete)([[:space:]]|\\n|$)'            # a text that opens with the statement
    'R"[^(]*\([[:space:]]*(update|delete)\b'                     # a raw string that does
    '\bdelete[[:space:]]+from\b'                                 # the statement inside a longer text
    '\bupdate[[:space:]]+[[:alnum:]_."]+[[:space:]]+set\b'
    '\bdo[[:space:]]+update\b'                                   # INSERT ... ON CONFLICT DO UPDATE
    '\b(replace|insert[[:space:]]+or[[:space:]]+replace)[[:space:]]+into\b'
    '"[[:space:]]*truncate[[:space:]]'
)
# A text that is only the word, to be followed by the rest on the next line.
pattern_bare_word='"(UPDATE|DELETE)"'

# The statements found under $1, one a line: "path:line:text" (path relative to $1).
find_statements() {
    local root="$1" any lines
    any=$(printf '%s|' "${patterns_any_case[@]}")
    any="${any%|}"
    # Lines that look like a statement, then the same with their comments taken away (a
    # whole-line comment, or what follows " //"), looked at again.
    lines="$(find "$root" -path "$root/store" -prune -o -type f -print0 |
        xargs -0 -r grep -nHIiE -e "$pattern_bare_word" -e "$any" 2>/dev/null |
        awk -v root="$root/" '{
            if (index($0, root) == 1) $0 = substr($0, length(root) + 1)
            p = index($0, ":"); rest = substr($0, p + 1); q = index(rest, ":")
            head = substr($0, 1, p + q); text = substr(rest, q + 1)
            if (text ~ /^[ \t]*(\/\/|\/\*|\*([ \t]|\/|$))/) text = ""
            c = index(text, " //"); t = index(text, "\t//")
            if (t > 0 && (c == 0 || t < c)) c = t
            if (c > 0) text = substr(text, 1, c - 1)
            print head text
        }')"
    {
        grep -iE "^[^:]*:[0-9]+:.*($any)" <<< "$lines" || true
        grep -E "^[^:]*:[0-9]+:.*$pattern_bare_word" <<< "$lines" || true
    } | sort -t: -k1,1 -k2,2n -u
}

# Reads the allow-list into the arrays allow_path, allow_fragment, allow_reason; false
# (with the reason on stderr) when an entry is malformed.
read_allow_list() {
    local list="$1" line n=0 path fragment reason ok=0
    allow_path=() allow_fragment=() allow_reason=()
    [ -f "$list" ] || { echo "allow-list not found: $list" >&2; return 1; }
    while IFS= read -r line || [ -n "$line" ]; do
        n=$((n + 1))
        [[ "$line" =~ ^[[:space:]]*(#|$) ]] && continue
        if [[ "$line" != *" | "*" | "* ]]; then
            echo "$list:$n: not \"path | fragment | reason\": $line" >&2
            ok=1
            continue
        fi
        path="${line%% | *}"
        reason="${line##* | }"
        fragment="${line#* | }"
        fragment="${fragment% | *}"
        path="$(echo "$path" | sed -E 's/^[[:space:]]+|[[:space:]]+$//g')"
        reason="$(echo "$reason" | sed -E 's/^[[:space:]]+|[[:space:]]+$//g')"
        if [ -z "$path" ] || [ -z "$fragment" ] || [ -z "$reason" ]; then
            echo "$list:$n: an entry needs a path, a fragment and a reason: $line" >&2
            ok=1
            continue
        fi
        allow_path+=("$path")
        allow_fragment+=("$fragment")
        allow_reason+=("$reason")
    done < "$list"
    return $ok
}

# The check proper: 0 when every statement found is allowed and every entry is used.
check() {
    local root="$1" list="$2" found line rel text i allowed status=0
    if [ ! -d "$root" ]; then
        echo "no source folder $root" >&2
        return 2
    fi
    read_allow_list "$list" || return 2
    local -a used=()
    for i in "${!allow_path[@]}"; do used[i]=0; done
    found="$(find_statements "$root")"
    local -a refused=()
    while IFS= read -r line; do
        [ -n "$line" ] || continue
        rel="${line%%:*}"
        text="${line#*:}"
        text="${text#*:}"
        allowed=0
        for i in "${!allow_path[@]}"; do
            # shellcheck disable=SC2053  # the entry's path is a pattern
            if [[ "$rel" == ${allow_path[i]} && "$text" == *"${allow_fragment[i]}"* ]]; then
                used[i]=1
                allowed=1
            fi
        done
        [ $allowed -eq 1 ] || refused+=("$line")
    done <<< "$found"
    if [ ${#refused[@]} -gt 0 ]; then
        echo "Raw UPDATE/DELETE outside the store (write through a cursor's edit and post, under the record"
        echo "lock, or name the statement with its reason in $(basename "$list")):"
        printf '%s\n' "${refused[@]}"
        status=1
    fi
    for i in "${!allow_path[@]}"; do
        if [ "${used[i]}" -eq 0 ]; then
            echo "allow-list entry that no statement uses any more (take it out): ${allow_path[i]} | ${allow_fragment[i]}"
            status=1
        fi
    done
    if [ $status -eq 0 ]; then
        echo "no raw UPDATE/DELETE outside the store but the ${#allow_path[@]} allowed ones"
    fi
    return $status
}

# The check on planted trees: each case gives the files, the allow-list and the status
# expected (0 passes, anything else fails).
self_test() {
    local failures=0
    tmp="$(mktemp -d)"
    trap 'rm -rf "$tmp"' EXIT
    # plant CASE FILE TEXT: a source of the case's tree.
    plant() { mkdir -p "$(dirname "$tmp/$1/src/$2")"; printf '%s\n' "$3" >> "$tmp/$1/src/$2"; }
    allow() { printf '%s\n' "$2" >> "$tmp/$1/allowed.txt"; }
    expect() {
        local name="$1" want="$2" got=0 out
        touch "$tmp/$name/allowed.txt"
        mkdir -p "$tmp/$name/src"
        out="$(check "$tmp/$name/src" "$tmp/$name/allowed.txt" 2>&1)" || got=$?
        if { [ "$want" = pass ] && [ $got -ne 0 ]; } || { [ "$want" = fail ] && [ $got -eq 0 ]; }; then
            echo "self-test '$name': expected to $want, got status $got:"
            echo "$out" | sed 's/^/    /'
            failures=$((failures + 1))
        fi
    }
    local clean='    db->execute(QStringLiteral("SELECT 1"));'
    plant clean a/Clean.cpp "$clean"
    plant clean a/Clean.cpp '    {"delete", "Excluir"},  // a button, no statement'
    plant clean a/Clean.cpp '// UPDATE CLIFOR SET NOME = :n: a comment is no statement'
    plant clean a/Clean.cpp '    x = 1;  // we delete from the list, then update it set by set'
    expect clean pass

    plant update a/Raw.cpp '    db->execute(QStringLiteral("UPDATE CLIFOR SET NOME = :n WHERE Cod_Clifor = :c"), params);'
    expect update fail
    plant lower a/Raw.cpp '    store::Query q(db, "  delete from Endereco where Codigo = :c");'
    expect lower fail
    plant inside a/Raw.cpp '    db->execute("WITH gone AS (SELECT 1) DELETE FROM Endereco WHERE Codigo = 1");'
    expect inside fail
    plant split a/Raw.h '    const char* sql = "UPDATE"'
    plant split a/Raw.h '                      " CLIFOR SET NOME = :n";'
    expect split fail
    plant rawstring a/Raw.cpp '    db->execute(R"sql(UPDATE clifor SET nome = :n)sql");'
    expect rawstring fail
    plant upsert a/Raw.cpp '    db->execute("INSERT INTO CLIFOR (Filial) VALUES (1) ON CONFLICT (Filial) DO UPDATE SET NOME = :n");'
    expect upsert fail
    plant truncate a/Raw.cpp '    db->execute("TRUNCATE TABLE Endereco");'
    expect truncate fail
    plant trailing a/Raw.cpp '    db->execute("UPDATE CLIFOR SET ATIVO = TRUE");  // a comment after it hides nothing'
    expect trailing fail

    # The store's own statements are its business.
    plant store store/Backend.cpp '    exec("UPDATE CLIFOR SET NOME = :n WHERE rowid = :r");'
    expect store pass

    # Allowed: the entry's file and fragment; a pattern of files.
    plant allowed a/Raw.cpp '    db->execute("UPDATE CLIFOR SET ATIVO = TRUE WHERE ATIVO IS NULL");'
    plant allowed demo/One.cpp '    db->execute("UPDATE NOTAS SET Dt = :d");'
    plant allowed demo/Two.cpp '    db->execute("DELETE FROM NOTAS");'
    allow allowed 'a/Raw.cpp | SET ATIVO = TRUE WHERE ATIVO IS NULL | rows nobody edited yet'
    allow allowed 'demo/*.cpp | NOTAS | the demo generator'
    expect allowed pass
    # ... but not the same text in another file, nor another statement of the same file.
    plant otherfile b/Other.cpp '    db->execute("UPDATE CLIFOR SET ATIVO = TRUE WHERE ATIVO IS NULL");'
    allow otherfile 'a/Raw.cpp | SET ATIVO = TRUE WHERE ATIVO IS NULL | rows nobody edited yet'
    plant otherfile a/Raw.cpp '    db->execute("UPDATE CLIFOR SET ATIVO = TRUE WHERE ATIVO IS NULL");'
    expect otherfile fail
    plant otherstatement a/Raw.cpp '    db->execute("UPDATE CLIFOR SET ATIVO = TRUE WHERE ATIVO IS NULL");'
    plant otherstatement a/Raw.cpp '    db->execute("UPDATE CLIFOR SET E_Mail = :m");'
    allow otherstatement 'a/Raw.cpp | SET ATIVO = TRUE WHERE ATIVO IS NULL | rows nobody edited yet'
    expect otherstatement fail
    # An entry without its reason, and one no statement uses.
    plant noreason a/Raw.cpp '    db->execute("UPDATE CLIFOR SET ATIVO = TRUE WHERE ATIVO IS NULL");'
    allow noreason 'a/Raw.cpp | SET ATIVO = TRUE WHERE ATIVO IS NULL |  '
    expect noreason fail
    plant stale a/Clean.cpp "$clean"
    allow stale 'a/Raw.cpp | SET ATIVO = TRUE | gone since'
    expect stale fail

    if [ $failures -ne 0 ]; then
        echo "the check's self-test failed $failures case(s)"
        return 1
    fi
}

if [ "${VV_RAW_WRITES_SELF_TEST:-1}" != 0 ]; then
    self_test
fi
check "$SRC" "$ALLOWED"
