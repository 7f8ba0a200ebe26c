#!/usr/bin/env bash
# A Firebird 3 server for the tests that read the maker's reference lists, listening on
# 127.0.0.1:3050 (Debian's firebird3.0-server, run by fbguard as the firebird user), with
# two reference databases in SQL dialect 1 in a temporary folder:
#   ref.fdb      zlv_paises, ZLV_MUNICIPIOS and ZLV_UF with the tests' rows;
#   partial.fdb  ZLV_MUNICIPIOS only (a reference database missing the other tables).
# A server already listening on the port is used as it is and left running at stop.
#
#   scripts/firebird_server.sh start DIR   prints the environment to export (VV_FB_...)
#   scripts/firebird_server.sh stop DIR
set -euo pipefail
cmd="${1:?start|stop}"
dir="${2:?server folder}"
PORT=3050
ISQL=/usr/bin/isql-fb

listening() { (exec 3<>"/dev/tcp/127.0.0.1/$PORT") 2>/dev/null; }

case "$cmd" in
start)
  [ -x /usr/sbin/fbguard ] && [ -x "$ISQL" ] \
    || { echo "Firebird server not found (install firebird3.0-server and firebird3.0-utils)" >&2; exit 1; }
  [ "$(id -u)" -eq 0 ] || { echo "the Firebird test server is started as root (it runs as the firebird user)" >&2; exit 1; }
  password="$(sed -n 's/^ISC_PASSWORD="\{0,1\}\([^"]*\)"\{0,1\}$/\1/p' /etc/firebird/3.0/SYSDBA.password)"
  [ -n "$password" ] || { echo "no SYSDBA password in /etc/firebird/3.0/SYSDBA.password" >&2; exit 1; }
  mkdir -p "$dir"
  chown firebird: "$dir"
  chmod 755 "$dir"
  if listening; then
    echo shared >"$dir/started"
  else
    mkdir -p /run/firebird3.0
    chown firebird: /run/firebird3.0
    runuser -u firebird -- /usr/sbin/fbguard -daemon -onetime -pidfile "$dir/fbguard.pid"
    echo own >"$dir/started"
    for _ in $(seq 1 100); do listening && break; sleep 0.1; done
    listening || { echo "the Firebird server did not start" >&2; exit 1; }
    # The guard is the parent of the server the pid file names.
    for _ in $(seq 1 50); do [ -s "$dir/fbguard.pid" ] && break; sleep 0.1; done
    ps -o ppid= -p "$(cat "$dir/fbguard.pid")" | tr -d ' ' >"$dir/guard.pid" || true
  fi
  runsql() {
    ISC_USER=SYSDBA ISC_PASSWORD="$password" "$ISQL" -q -b -sqldialect 1 >"$dir/isql.log" 2>&1 \
      || { cat "$dir/isql.log" >&2; exit 1; }
  }
  runsql <<SQL
SET SQL DIALECT 1;
CREATE DATABASE '127.0.0.1/$PORT:$dir/ref.fdb' PAGE_SIZE 4096 DEFAULT CHARACTER SET UTF8;
CREATE TABLE zlv_paises (Cod_pais VARCHAR(10), Nome_pais VARCHAR(60));
CREATE TABLE ZLV_MUNICIPIOS (NOME_MUNIC VARCHAR(60), COD_MUNIC VARCHAR(10), COD_MUNIC_GIA_RS VARCHAR(10),
  COD_MUNIC_DIPJ VARCHAR(4), IN_FAIXA VARCHAR(1), CO_CEP VARCHAR(8));
CREATE TABLE ZLV_UF (SGUF VARCHAR(2), COUF VARCHAR(2), NOUF VARCHAR(60));
INSERT INTO zlv_paises VALUES ('1058', 'Brasil');
INSERT INTO zlv_paises VALUES ('0639', 'Argentina');
INSERT INTO zlv_paises VALUES ('5860', 'Paraguai');
INSERT INTO ZLV_MUNICIPIOS VALUES ('  Porto Alegre ', ' 4314902 ', '  235', '8801', 'S', '90010000');
INSERT INTO ZLV_MUNICIPIOS VALUES ('Canoas', '4304606', '95', '8589', 'N', '92010');
INSERT INTO ZLV_MUNICIPIOS VALUES ('Bom Jesus', '4302303', '27', '8541', 'N', '95290000');
INSERT INTO ZLV_MUNICIPIOS VALUES ('Bom Jesus', '2501906', '', '1921', 'N', '58930000');
INSERT INTO ZLV_MUNICIPIOS VALUES ('Florianópolis', '4205407', '', '8105', 'S', '88010000');
INSERT INTO ZLV_MUNICIPIOS VALUES ('Município de nome bem comprido para passar dos quarenta', '4399999', '1234567890', '9999', 'N', '99999');
INSERT INTO ZLV_UF VALUES ('RS', '43', 'Rio Grande do Sul');
INSERT INTO ZLV_UF VALUES ('SC', '42', 'Santa Catarina');
INSERT INTO ZLV_UF VALUES ('PB', '25', 'Estado da Paraíba, no Nordeste do Brasil');
COMMIT;
SQL
  runsql <<SQL
SET SQL DIALECT 1;
CREATE DATABASE '127.0.0.1/$PORT:$dir/partial.fdb' PAGE_SIZE 4096 DEFAULT CHARACTER SET UTF8;
CREATE TABLE ZLV_MUNICIPIOS (NOME_MUNIC VARCHAR(60), COD_MUNIC VARCHAR(10), COD_MUNIC_GIA_RS VARCHAR(10),
  COD_MUNIC_DIPJ VARCHAR(4), IN_FAIXA VARCHAR(1), CO_CEP VARCHAR(8));
INSERT INTO ZLV_MUNICIPIOS VALUES ('Canoas', '4304606', '95', '8589', 'N', '92010');
COMMIT;
SQL
  echo "export VV_FB_HOST=127.0.0.1 VV_FB_DATABASE='$dir/ref.fdb' VV_FB_PARTIAL_DATABASE='$dir/partial.fdb' VV_FB_USER=SYSDBA VV_FB_PASSWORD='$password'"
  ;;
stop)
  if [ "$(cat "$dir/started" 2>/dev/null)" = own ] && [ -f "$dir/fbguard.pid" ]; then
    # The pid file names the server; its guard, told not to restart it, ends with it.
    # A server that has not ended after 20 s (a loaded machine) is killed, guard and all.
    pid="$(cat "$dir/fbguard.pid")"
    guard="$(cat "$dir/guard.pid" 2>/dev/null || true)"
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then
      kill -KILL "$pid" 2>/dev/null || true
    fi
    if [ -n "$guard" ] && kill -0 "$guard" 2>/dev/null; then
      kill -KILL "$guard" 2>/dev/null || true
    fi
  fi
  rm -rf "$dir"
  ;;
*)
  echo "usage: $0 start|stop DIR" >&2
  exit 2
  ;;
esac
