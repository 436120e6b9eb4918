#!/usr/bin/env bash
# Creates a database and fills it from the schema script of its engine (written
# from the declaration of the tables by the build: build/share/lvr/db/schema/,
# or LVR_SCHEMA_DIR), db/reference/data.sql and db/demo/data.sql:
#   dbcreate.sh sqlite FILE
#   dbcreate.sh postgres NAME       server from PGHOST, PGPORT, PGUSER, PGPASSWORD
#   dbcreate.sh firebird DATABASE   host/port:path; a bare path goes to the server
#                                   in FBHOST/FBPORT when set, else is made embedded;
#                                   user and password from ISC_USER, ISC_PASSWORD
# An existing database is refused, never replaced; a half-made one is removed.
set -euo pipefail

usage() { echo "usage: ${0##*/} sqlite|postgres|firebird TARGET" >&2; exit 2; }
die() { echo "dbcreate: $*" >&2; exit 1; }
[ $# -eq 2 ] || usage
engine=$1 target=$2
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
db="$root/db"
schema_dir="${LVR_SCHEMA_DIR:-${LVR_BUILD_DIR:-$root/build}/share/lvr/db/schema}"
schema() {
  [ -f "$schema_dir/$1.sql" ] || die "no $schema_dir/$1.sql: build first (scripts/build.sh) or set LVR_SCHEMA_DIR"
  echo "$schema_dir/$1.sql"
}

# shellcheck source=scripts/need.sh
source "$(dirname "${BASH_SOURCE[0]}")/need.sh"

case $engine in
  sqlite)
    need sqlite3
    [ ! -e "$target" ] || die "$target exists"
    trap 'rm -f "$target"' ERR
    { echo 'PRAGMA foreign_keys = ON;'; echo 'BEGIN;'
      cat "$(schema sqlite)" "$db/reference/data.sql" "$db/demo/data.sql"; echo 'COMMIT;'
    } | sqlite3 -bail "$target"
    ;;
  postgres)
    need postgresql-client-15
    export PGCLIENTENCODING=UTF8
    # template0, so the database takes UTF8 whatever template1 was made with.
    createdb -E UTF8 -T template0 "$target"
    trap 'dropdb --if-exists "$target"' ERR
    psql -X -q -v ON_ERROR_STOP=1 --single-transaction -d "$target" \
      -f "$(schema postgresql)" -f "$db/reference/data.sql" -f "$db/demo/data.sql"
    ;;
  firebird)
    need firebird3.0-utils firebird3.0-server-core
    case $target in
      *\'*) die "a quote in the database name" ;;
      *:*) ;;
      *) [ -z "${FBHOST:-}" ] || target="$FBHOST/${FBPORT:-3050}:$target" ;;
    esac
    # isql-fb logs in with ISC_USER and ISC_PASSWORD. UTF8, so that widths
    # count characters and over-long values are refused, not cut.
    echo "CREATE DATABASE '$target' DEFAULT CHARACTER SET UTF8;" |
      isql-fb -q -b -ch UTF8 >/dev/null
    trap 'echo "DROP DATABASE;" | isql-fb -q -ch UTF8 "$target" >/dev/null 2>&1 || true' ERR
    { cat "$(schema firebird)" "$db/reference/data.sql" "$db/demo/data.sql"; echo 'COMMIT;'; } |
      isql-fb -q -b -ch UTF8 "$target"
    ;;
  *) usage ;;
esac
