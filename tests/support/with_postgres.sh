#!/bin/sh
# Runs a test program on PostgreSQL when a server is given in the environment
# (./test.sh starts a private one and gives it); otherwise the test is skipped.
if [ -z "${PGHOST:-}" ] || [ -z "${VV_PG_DATABASE:-}" ]; then
  echo "SKIPPED: no PostgreSQL server given (set PGHOST, PGPORT, PGUSER and VV_PG_DATABASE, or run ./test.sh)"
  exit 77
fi
exec "$@"
