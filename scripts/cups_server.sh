#!/usr/bin/env bash
# A private CUPS scheduler for the tests, in a temporary folder, reachable only through
# a Unix socket in that folder; clients find it through CUPS_SERVER. It knows no
# printer at start: the tests add their own raw queues (lpadmin) and remove them.
#
#   scripts/cups_server.sh start DIR   prints the environment to export (CUPS_SERVER=...)
#   scripts/cups_server.sh stop DIR
set -euo pipefail
cmd="${1:?start|stop}"
dir="${2:?server folder}"

case "$cmd" in
start)
  command -v cupsd >/dev/null || [ -x /usr/sbin/cupsd ] || { echo "cupsd not found (install the cups package)" >&2; exit 1; }
  mkdir -p "$dir"/{spool,cache,state,log,ppd}
  chmod 755 "$dir"
  if [ "$(id -u)" -eq 0 ]; then
    # The scheduler runs its backends as lp, never as root; root administers it.
    accounts=$'SystemGroup root\nUser lp\nGroup lp'
  else
    accounts="SystemGroup $(id -gn)"
  fi
  cat >"$dir/cupsd.conf" <<CONF
Listen $dir/cups.sock
LogLevel warn
WebInterface No
Browsing No
DefaultShared No
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
  cat >"$dir/cups-files.conf" <<CONF
ServerRoot $dir
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/state
TempDir $dir/spool
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
$accounts
CONF
  /usr/sbin/cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" >"$dir/cupsd.out" 2>&1 &
  echo $! >"$dir/cupsd.pid"
  for _ in $(seq 1 100); do
    if [ -S "$dir/cups.sock" ] && CUPS_SERVER="$dir/cups.sock" LC_ALL=C lpstat -r 2>/dev/null | grep -qx "scheduler is running"; then
      echo "export CUPS_SERVER='$dir/cups.sock'"
      exit 0
    fi
    sleep 0.1
  done
  cat "$dir/cupsd.out" "$dir/log/error_log" >&2 2>/dev/null || true
  echo "the private CUPS scheduler did not start" >&2
  exit 1
  ;;
stop)
  if [ -f "$dir/cupsd.pid" ]; then
    kill "$(cat "$dir/cupsd.pid")" 2>/dev/null || true
    for _ in $(seq 1 50); do
      kill -0 "$(cat "$dir/cupsd.pid")" 2>/dev/null || break
      sleep 0.1
    done
  fi
  rm -rf "$dir"
  ;;
*)
  echo "usage: $0 start|stop DIR" >&2
  exit 2
  ;;
esac
