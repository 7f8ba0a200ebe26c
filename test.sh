#!/usr/bin/env bash
# Sets up everything and runs every test suite on both engines: each suite once on
# SQLite and once (<suite>_pg) on a private PostgreSQL cluster started here in a
# temporary folder, listening only on a Unix socket, and stopped on exit. A private
# CUPS scheduler, started the same way, takes the print tests' raw queues, and a
# Firebird server on 127.0.0.1:3050 holds the maker's reference lists for the tests.
# Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
scripts/build.sh
BUILD_DIR="${VV_BUILD_DIR:-build}"

PG_DIR="$(mktemp -d /tmp/vv-pg.XXXXXX)"
CUPS_DIR="$(mktemp -d /tmp/vv-cups.XXXXXX)"
FB_DIR="$(mktemp -d /tmp/vv-fb.XXXXXX)"
trap 'scripts/pg_cluster.sh stop "$PG_DIR"; scripts/cups_server.sh stop "$CUPS_DIR"; scripts/firebird_server.sh stop "$FB_DIR"' EXIT
eval "$(VV_PG_FSYNC=off scripts/pg_cluster.sh start "$PG_DIR")"
export PGHOST PGPORT PGUSER VV_PG_DATABASE
echo "PostgreSQL test cluster: socket in $PGHOST, database $VV_PG_DATABASE"
eval "$(scripts/cups_server.sh start "$CUPS_DIR")"
export CUPS_SERVER
echo "CUPS test scheduler: $CUPS_SERVER"
eval "$(scripts/firebird_server.sh start "$FB_DIR")"
export VV_FB_HOST VV_FB_DATABASE VV_FB_PARTIAL_DATABASE VV_FB_USER VV_FB_PASSWORD
echo "Firebird reference server: $VV_FB_HOST:3050, database $VV_FB_DATABASE"

ctest --test-dir "$BUILD_DIR" --output-on-failure -j2 "$@"
