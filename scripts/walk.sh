#!/usr/bin/env bash
# The report designer's random walk (tests/designer/tst_report_designer_walk.cpp)
# for longer than the test suite walks it, in the sanitizer build:
#   scripts/walk.sh [SEEDS] [STEPS]   SEEDS walks (default 8, from fresh seeds), STEPS each (5000)
#   scripts/walk.sh --replay FILE     the steps a walk wrote (walk-seed-N.txt) again
#   scripts/walk.sh --shrink FILE     the fewest of those steps that fail the same way, for
#                                     the test's foundSequences
# A failing walk prints its seed and where its steps are written.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=scripts/checkbuild.sh
source "$root/scripts/checkbuild.sh"
check_build tst_report_designer_walk Pkg_Lvr00400

export QT_QPA_PLATFORM=offscreen LVR_PACKAGE_DIR="$build/lib/lvr/packages" LVR_REPORT_DIR="$root/reports"
# a long walk is one test function: an hour, not Qt Test's five minutes
export QTEST_FUNCTION_TIMEOUT="${QTEST_FUNCTION_TIMEOUT:-3600000}"
walk="$build/bin/tst_report_designer_walk"
cd "$build/tests/designer"
case "${1:-}" in
  --replay)
    LVR_WALK_SCRIPT="$(realpath "$2")" exec "$walk" -nocrashhandler script ;;
  --shrink)
    exec python3 "$root/tests/designer/shrink_walk.py" "$walk" "$(realpath "$2")" ;;
esac
count="${1:-8}"
steps="${2:-5000}"
seeds=()
for ((i = 0; i < count; i++)); do seeds+=("$(( (RANDOM << 15 | RANDOM) + 1 ))"); done
LVR_WALK_SEEDS="${seeds[*]}" LVR_WALK_STEPS="$steps" "$walk" -nocrashhandler walk
