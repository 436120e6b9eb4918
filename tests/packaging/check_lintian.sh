#!/usr/bin/env bash
# Runs lintian, Debian's package checker, on the packages check_deb.sh built:
# no error and no warning (its notes are shown, not counted).
#   check_lintian.sh WORK_DIR
set -euo pipefail
work="$1"
if ! command -v lintian >/dev/null; then
  echo "SKIP: lintian is not installed (scripts/setup.sh installs it: apt-get install lintian)"
  exit 77
fi
shopt -s nullglob
debs=("$work"/*.deb)
[ ${#debs[@]} -eq 3 ] || { echo "expected the three packages of check_deb.sh in $work, found: ${debs[*]}"; exit 1; }
# as root in CI; the packages are only read
lintian --allow-root --info --tag-display-limit 0 --fail-on error,warning "${debs[@]}"
echo "lintian: no errors or warnings in ${debs[*]##*/}"
