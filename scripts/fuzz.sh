#!/usr/bin/env bash
# Fuzzes, with libFuzzer under AddressSanitizer and UndefinedBehaviorSanitizer,
# the form-definition reader, the marker rewriting, the database address
# reader and the report-definition reader, each for SECONDS (default 60; CI runs 5), starting from its kept
# corpus in tests/fuzz/corpus/<target>/:
#   scripts/fuzz.sh [SECONDS] [TARGET...]
# New inputs go to build-sanitize/fuzz/<target>/corpus; an input that fails
# is written beside it as crash-* (or leak-*, timeout-*): keep it in the
# tree's corpus with its mend. Prints each target's executions and coverage.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds=60
if [[ ${1:-} =~ ^[0-9]+$ ]]; then seconds=$1; shift; fi
targets=("$@")
((${#targets[@]})) || targets=(fuzz_form_reader fuzz_statement_markers fuzz_database_target fuzz_report_definition)
# shellcheck source=scripts/checkbuild.sh
source "$root/scripts/checkbuild.sh"
check_build "${targets[@]}"

export QT_QPA_PLATFORM=offscreen
failed=0
summary=()
for t in "${targets[@]}"; do
  work="$build/fuzz/$t"
  mkdir -p "$work/corpus"
  status=ok
  "$build/bin/$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$work/" "$work/corpus" "$root/tests/fuzz/corpus/$t" >"$work/log" 2>&1 || status=FAILED
  done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$work/log" | tail -1 || true)
  runs=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$work/log" | grep -oE '[0-9]+$' || echo '?')
  cov=$(sed -nE 's/.*cov: ([0-9]+).*/\1/p' <<<"$done_line")
  ft=$(sed -nE 's/.*ft: ([0-9]+).*/\1/p' <<<"$done_line")
  summary+=("$(printf '%-24s %-7s %10s executions  cov %6s  ft %6s' "$t" "$status" "$runs" "${cov:-?}" "${ft:-?}")")
  if [ "$status" != ok ]; then
    failed=1
    grep -E 'ERROR|SUMMARY|property violated|Test unit written' "$work/log" >&2 || tail -20 "$work/log" >&2
  fi
done
printf '%s\n' "${summary[@]}"
exit "$failed"
