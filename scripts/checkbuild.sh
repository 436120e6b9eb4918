# Sourced by sanitize.sh and fuzz.sh: the clang build with AddressSanitizer,
# UndefinedBehaviorSanitizer and libFuzzer's coverage, in $build.
# `check_build TARGET...` builds those targets ("all" for everything).
build="${LVR_SANITIZE_BUILD_DIR:-$root/build-sanitize}"
"$root/scripts/setup.sh"
# shellcheck source=scripts/need.sh
source "$root/scripts/need.sh"
need clang-14 libclang-rt-14-dev

# Sanitizer settings of every test and fuzz run; the suppressions are for
# leaks inside the system's libraries only.
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$root/tests/sanitize/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:report_error_type=1"

check_build() {
  if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
      -DLVR_SANITIZE=address,undefined -DLVR_FUZZ=ON >/dev/null
  fi
  local jobs
  jobs="${LVR_JOBS:-$(nproc)}"; [ "$jobs" -gt 8 ] && jobs=8
  cmake --build "$build" --parallel "$jobs" --target "$@"
}
