#!/usr/bin/env bash
# Configures and builds the project into build/ (or $LVR_BUILD_DIR).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${LVR_BUILD_DIR:-$root/build}"
"$root/scripts/setup.sh"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${LVR_BUILD_TYPE:-Release}" >/dev/null
fi
jobs="${LVR_JOBS:-$(nproc)}"; [ "$jobs" -gt 8 ] && jobs=8
cmake --build "$build" --parallel "$jobs"
