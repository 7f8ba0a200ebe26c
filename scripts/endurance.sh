#!/usr/bin/env bash
# Runs the endurance tests at full length: many workstations for minutes on each engine,
# crashes in the middle of posts repeated many times, and the rest of the hostile-conditions
# tests. ./test.sh runs the same tests shortened; here VV_ENDURANCE=full lengthens them.
# Everything else (private PostgreSQL cluster, CUPS, Firebird) is set up as by ./test.sh.
#   scripts/endurance.sh            both engines
#   scripts/endurance.sh -R _pg     extra ctest arguments are passed on
set -euo pipefail
cd "$(dirname "$0")/.."
export VV_ENDURANCE=full
exec ./test.sh -R '^endurance_tests' "$@"
