#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
# Quick when everything is present: apt is only called for what is missing.
set -euo pipefail

packages=(
  # build
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  # the program's texts: lupdate and lrelease, and their CMake functions
  qt6-l10n-tools qt6-tools-dev
  # run: SQL drivers, translations, fonts
  libqt6sql6-sqlite qt6-translations-l10n fonts-liberation fonts-dejavu-core
  libqt6sql6-psql libqt6sql6-ibase libqt6sql6-odbc libfbclient2
  # client libraries the engines are read-only through: SQLite's authorizer,
  # libpq's extended protocol, Firebird's read-only transactions
  libsqlite3-dev libpq-dev firebird-dev
  # ODBC drivers the tests reach PostgreSQL and SQLite through
  unixodbc odbc-postgresql libsqliteodbc
  # the report tests read their PDFs with pdftotext, pdffonts and pdfinfo
  poppler-utils
  # signed terms: certificates, keys and tokens through NSS, the PDF through
  # libqpdf; the tests make their certificates with openssl and NSS's tools,
  # check with pdfsig and qpdf and reach a real PKCS#11 token through SoftHSM
  libnss3-dev libqpdf-dev qpdf openssl libnss3-tools softhsm2
  # the check of the framework's layers
  python3
  # the Debian packages: cpack's dependencies from the binaries, their checks
  dpkg-dev desktop-file-utils groff-base lintian
)

# shellcheck source=scripts/need.sh
source "$(dirname "${BASH_SOURCE[0]}")/need.sh"
need "${packages[@]}"
