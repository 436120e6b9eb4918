#!/usr/bin/env bash
# Builds (when needed) and starts the host with the screen's package.
# Arguments are passed to the host: see `scripts/run.sh --help`.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${LVR_BUILD_DIR:-$root/build}"
"$root/scripts/build.sh" >&2
exec "$build/bin/lvr" "$@"
