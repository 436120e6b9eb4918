#!/usr/bin/env bash
# Runs the data benchmark on SQLite and on a throwaway PostgreSQL server:
#   bench/data/run.sh [sqlite|postgresql]...    (both when none is named)
# The generated databases stay in $LVR_BUILD_DIR/bench-data (build/ by
# default) for the next run; the PostgreSQL server is started on loopback
# for this run only, so its database is generated each time.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${LVR_BUILD_DIR:-$root/build}"
bench="$build/bin/bench_queries"
[ -x "$bench" ] || cmake --build "$build" --target bench_queries
work="$build/bench-data"
mkdir -p "$work"
engines=("$@"); ((${#engines[@]})) || engines=(sqlite postgresql)
for engine in "${engines[@]}"; do
  case $engine in
    sqlite) "$bench" sqlite "$work/bench-lvr.db" ;;
    postgresql)
      server="$work/postgres"
      "$root/scripts/dbserver.sh" stop postgres "$server"
      trap '"$root/scripts/dbserver.sh" stop postgres "$server"' EXIT
      eval "$("$root/scripts/dbserver.sh" start postgres "$server")"
      "$bench" postgresql
      "$root/scripts/dbserver.sh" stop postgres "$server"
      trap - EXIT
      ;;
    *) echo "usage: ${0##*/} [sqlite|postgresql]..." >&2; exit 2 ;;
  esac
done
