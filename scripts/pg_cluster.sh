#!/usr/bin/env bash
# A private PostgreSQL cluster for the tests, in a temporary folder, reachable only
# through a Unix socket in that folder (listen_addresses=''), trust authentication
# on that socket alone. The server refuses to run as root, so when we are root it
# runs as the `postgres` system user that Debian's package creates.
#
#   scripts/pg_cluster.sh start DIR   prints the environment to export (PGHOST=...)
#   scripts/pg_cluster.sh stop DIR
set -euo pipefail
cmd="${1:?start|stop}"
dir="${2:?cluster folder}"
PGBIN="${VV_PG_BIN:-$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)}"
PORT="${VV_PG_PORT:-54329}"
# VV_PG_FSYNC=off: the server does not flush its log to disk (./test.sh: the tests kill
# clients and restart the server, never the machine, so nothing they check depends on the
# flush). Benchmarks keep the default, on, so a post's time includes its flush.
FSYNC="${VV_PG_FSYNC:-on}"
DB=vocalvenda_test

as_server() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

case "$cmd" in
start)
  [ -x "$PGBIN/initdb" ] || { echo "PostgreSQL server binaries not found (install the postgresql package)" >&2; exit 1; }
  mkdir -p "$dir"
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres: "$dir"
    chmod 755 "$dir"
  fi
  as_server "$PGBIN/initdb" -D "$dir/data" -U postgres -E UTF8 --locale=C.UTF-8 \
    --auth-local=trust --auth-host=reject >"$dir/initdb.log" 2>&1 \
    || { cat "$dir/initdb.log" >&2; exit 1; }
  # Only the socket of the private folder; nothing listens on the network.
  as_server "$PGBIN/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "-c listen_addresses='' -c unix_socket_directories='$dir' -p $PORT -c max_connections=300 -c fsync=$FSYNC" \
    start >/dev/null \
    || { cat "$dir/server.log" >&2; exit 1; }
  as_server "$PGBIN/createdb" -h "$dir" -p "$PORT" -U postgres "$DB"
  echo "export PGHOST='$dir' PGPORT=$PORT PGUSER=postgres VV_PG_DATABASE=$DB"
  ;;
stop)
  if [ -f "$dir/data/postmaster.pid" ]; then
    as_server "$PGBIN/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null || true
  fi
  rm -rf "$dir"
  ;;
*)
  echo "usage: $0 start|stop DIR" >&2
  exit 2
  ;;
esac
