#!/usr/bin/env bash
# Starts or stops a throwaway database server on 127.0.0.1 for tests:
#   eval "$(scripts/dbserver.sh start postgres DIR)"   # or firebird
#   ...
#   scripts/dbserver.sh stop postgres DIR
# start prints the export lines of the connection; the password is made up
# for this one server and lives only in the caller's environment. DIR holds
# everything the server writes, and stop removes it.
set -euo pipefail

usage() { echo "usage: ${0##*/} start|stop postgres|firebird DIR" >&2; exit 2; }
die() { echo "dbserver: $*" >&2; exit 1; }
[ $# -eq 3 ] || usage
action=$1 engine=$2 dir=$3
case $engine in postgres|firebird) ;; *) usage ;; esac
root=0; [ "$(id -u)" -eq 0 ] && root=1

# shellcheck source=scripts/need.sh
source "$(dirname "${BASH_SOURCE[0]}")/need.sh"

# A port nobody listens on; start retries when another process takes it first.
free_port() {
  local p
  for _ in {1..100}; do
    p=$((20000 + RANDOM % 40000))
    (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null || { echo "$p"; return; }
  done
  die "no free port found"
}

new_password() { tr -dc 'A-Za-z0-9' </dev/urandom | head -c 20 || true; }

# Refuses to kill a process that is not the server this DIR started.
stop_pid() {
  local pid=$1 name=$2
  [ -r "/proc/$pid/cmdline" ] && tr '\0' ' ' <"/proc/$pid/cmdline" | grep -q "$name" || return 0
  kill "$pid" 2>/dev/null || return 0
  for _ in {1..100}; do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
  kill -KILL "$pid" 2>/dev/null || true
}

pg_bin=/usr/lib/postgresql/15/bin
pg_run() { if ((root)); then runuser -u postgres -- "$@"; else "$@"; fi; }

start_postgres() {
  need postgresql-15
  local pw data port
  pw=$(new_password)
  # PostgreSQL refuses to run as root: as root the server runs as postgres,
  # which must own its folder and reach it from /.
  data="$dir/data"
  if ((root)); then
    chown postgres: "$dir"
    if ! runuser -u postgres -- test -w "$dir"; then
      data=$(mktemp -d /tmp/dbserver-pg.XXXXXX)
      chown postgres: "$data"
      ln -s "$data" "$dir/data"
    fi
  fi
  (umask 077; echo "$pw" >"$data.pw")
  if ((root)); then chown postgres: "$data.pw"; fi
  pg_run "$pg_bin/initdb" -D "$data" -U postgres -A scram-sha-256 --pwfile="$data.pw" \
    -E UTF8 --locale=C.UTF-8 --no-sync >"$dir/initdb.log" 2>&1 || die "initdb failed"
  rm -f "$data.pw"
  # Durability is of no use to a server that lives for one test run.
  for _ in 1 2 3; do
    port=$(free_port)
    if pg_run "$pg_bin/pg_ctl" -D "$data" -l "$data/server.log" -w -t 60 -s \
      -o "-c listen_addresses=127.0.0.1 -p $port -c unix_socket_directories='' -c fsync=off -c synchronous_commit=off -c full_page_writes=off" \
      start >/dev/null 2>&1; then
      printf 'export PGHOST=127.0.0.1 PGPORT=%s PGUSER=postgres PGPASSWORD=%s PGDATABASE=lvr\n' "$port" "$pw"
      return
    fi
  done
  die "server did not start"
}

stop_postgres() {
  local data
  data=$(readlink -f "$dir/data")
  if [ -f "$data/postmaster.pid" ]; then
    pg_run "$pg_bin/pg_ctl" -D "$data" -m fast -w -t 60 -s stop >/dev/null 2>&1 ||
      stop_pid "$(head -1 "$data/postmaster.pid")" postgres
  fi
  case $data in /tmp/dbserver-pg.*) rm -rf "$data" ;; esac
}

start_firebird() {
  need firebird3.0-server firebird3.0-utils
  local pw lib port f
  pw=$(new_password)
  lib=$(dirname "$(dpkg -L firebird3.0-server-core | grep -m1 '/firebird/3.0/plugins$')")
  # A private root folder: the server reads its firebird.conf from $FIREBIRD
  # and finds intl/, plugins/ and firebird.msg beside it; its lock files stay
  # apart from those of the package's own server and of embedded users.
  for f in "$lib"/*; do
    case ${f##*/} in *.conf) ;; *) ln -s "$f" "$dir/" ;; esac
  done
  cp "$(readlink -f "$lib/plugins.conf")" "$dir/plugins.conf"
  : >"$dir/databases.conf"
  mkdir "$dir/lock"
  export FIREBIRD="$dir" FIREBIRD_LOCK="$dir/lock" LANG=C
  write_firebird_conf 3050
  # Its own user list, so SYSDBA's password here is this server's alone.
  {
    echo "create database '$dir/security3.fdb';" | isql-fb -q
    isql-fb -q -user SYSDBA -i /usr/share/firebird/3.0/security.sql "$dir/security3.fdb"
    echo "create user SYSDBA password '$pw';" | isql-fb -q -user SYSDBA "$dir/security3.fdb"
  } >"$dir/security.log" 2>&1 || die "security database not made"
  for _ in 1 2 3; do
    port=$(free_port)
    write_firebird_conf "$port"
    setsid /usr/sbin/firebird </dev/null >"$dir/server.log" 2>&1 &
    echo $! >"$dir/server.pid"
    # A server that lost the port to another process stays up without
    # listening, and that other process may accept and never answer.
    local deadline=$((SECONDS + 20))
    while ((SECONDS < deadline)); do
      if ISC_USER=SYSDBA ISC_PASSWORD=$pw timeout 3 fbsvcmgr "127.0.0.1/$port:service_mgr" \
        -info_server_version >/dev/null 2>&1; then
        printf 'export FBHOST=127.0.0.1 FBPORT=%s ISC_USER=SYSDBA ISC_PASSWORD=%s FBDATABASE=%s\n' \
          "$port" "$pw" "$(printf %q "$dir/lvr.fdb")"
        return
      fi
      kill -0 "$(cat "$dir/server.pid")" 2>/dev/null || break
      sleep 0.1
    done
    stop_pid "$(cat "$dir/server.pid")" firebird
  done
  die "server did not start (its log is in /var/log/firebird)"
}

write_firebird_conf() {
  cat >"$dir/firebird.conf" <<EOF
RemoteServicePort = $1
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $dir/security3.fdb
UdfAccess = None
EOF
}

stop_firebird() {
  [ -f "$dir/server.pid" ] && stop_pid "$(cat "$dir/server.pid")" firebird
  return 0
}

case $action in
  start)
    [ ! -e "$dir" ] || [ -z "$(ls -A "$dir")" ] || die "$dir is not empty"
    mkdir -p "$dir"
    dir=$(cd "$dir" && pwd)
    echo "$engine" >"$dir/.dbserver"
    # A start that fails shows its logs and leaves nothing behind.
    trap 'if (($?)); then
        tail -n 20 "$dir"/*.log "$dir"/data/server.log >&2 2>/dev/null || true
        "stop_$engine" || true; rm -rf "$dir"
      fi' EXIT
    "start_$engine"
    trap - EXIT
    ;;
  stop)
    [ -e "$dir" ] || exit 0
    # Only a folder that start made is removed.
    [ "$(cat "$dir/.dbserver" 2>/dev/null)" = "$engine" ] || die "$dir holds no $engine server of ours"
    dir=$(cd "$dir" && pwd)
    "stop_$engine"
    rm -rf "$dir"
    ;;
  *) usage ;;
esac
