#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
# Quick when everything is present: apt is only called for what is missing.
set -euo pipefail

packages=(
  # build
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  # run: SQL drivers, translations, fonts
  libqt6sql6-sqlite qt6-translations-l10n fonts-liberation fonts-dejavu-core
  libqt6sql6-psql libqt6sql6-ibase libqt6sql6-odbc libfbclient2
  # ODBC drivers the tests reach PostgreSQL and SQLite through
  unixodbc odbc-postgresql libsqliteodbc
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}" >&2
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi
