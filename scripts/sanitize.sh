#!/usr/bin/env bash
# Runs the whole test suite built with clang under AddressSanitizer (leak
# detection on) and UndefinedBehaviorSanitizer, which stops the test at its
# first report. Builds into build-sanitize/ (or $LVR_SANITIZE_BUILD_DIR), the
# build scripts/fuzz.sh uses too; arguments go to ctest (e.g. -R tst_engines).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=scripts/checkbuild.sh
source "$root/scripts/checkbuild.sh"
check_build all

export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
jobs="$(nproc)"; [ "$jobs" -gt 4 ] && jobs=4
ctest --test-dir "$build" --output-on-failure --parallel "$jobs" "$@"
