#!/usr/bin/env bash
# Builds the project and runs every test.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${LVR_BUILD_DIR:-$root/build}"
"$root/scripts/build.sh"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
jobs="$(nproc)"; [ "$jobs" -gt 4 ] && jobs=4
ctest --test-dir "$build" --output-on-failure --parallel "$jobs" "$@"
