#!/usr/bin/env bash
# A fiscal term to PDF by the report engine, beside LibreOffice (headless
# Writer) converting the same term written as an HTML page: one term as a
# whole process, and each further term in one process (ours as PDFs of their
# own and as pages of one PDF, LibreOffice converting TERMS pages in one
# call). Prints the figures side by side with the ratios and their goals.
# Installs libreoffice-writer-nogui when missing; not part of the tests.
#
#   bench/bench_report_vs_libreoffice.sh [TERMS] [DEFINITION]
#       (default: 100 terms of reports/LVR004/termo_abertura.xml;
#        the build in $LVR_BUILD_DIR or build/)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${LVR_BUILD_DIR:-$root/build}"
terms="${1:-100}"
definition="$(realpath "${2:-$root/reports/LVR004/termo_abertura.xml}")"
runs=5

# shellcheck source=scripts/need.sh
source "$root/scripts/need.sh"
need libreoffice-writer-nogui poppler-utils
bench="$build/bin/bench_report_pdf"
[ -x "$bench" ] || LVR_BUILD_DIR="$build" "$root/scripts/build.sh" >/dev/null
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A profile of its own, so that a running LibreOffice is not disturbed and
# runs do not collide; Writer needs its filter named for HTML input.
soffice=(soffice --headless "-env:UserInstallation=file://$work/profile"
         --infilter="HTML (StarWriter)" --convert-to pdf:writer_pdf_Export)

# bash's own clock, in microseconds: a `date` process per reading would add
# its own start to every short run measured
now() { echo "${EPOCHREALTIME/./}"; }
ms() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", (b - a) / 1e3 }'; }
median() { tr ' ' '\n' | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# Milliseconds of one run of a command, its output discarded; a failure ends the benchmark.
timed() {
  local start end
  start=$(now)
  "$@" >/dev/null 2>"$work/stderr" || { echo "bench: failed: $*" >&2; cat "$work/stderr" >&2; exit 1; }
  end=$(now)
  ms "$start" "$end"
}
# The median of $runs runs.
median_of() {
  local times=() i
  for ((i = 0; i < runs; i++)); do times+=("$(timed "$@")"); done
  echo "${times[*]}" | median
}

# The same terms for both: the demo database and the terms as HTML pages.
"$bench" --html "$work/html" "$terms" "$definition" 2>/dev/null
first_page="$work/html/termo001.html"

# Ours: a whole process for one term, then the figures of one process.
ours_process=$(median_of "$bench" --once "$definition" "$work/html/demo.db" "$work/ours.pdf")
declare -A ours
while read -r name value; do ours[$name]=$value; done < <("$bench" --figures "$terms" "$definition" 2>/dev/null)

# LibreOffice: its first start makes the profile; the figures are of later starts.
lo_first=$(timed "${soffice[@]}" --outdir "$work/lo1" "$first_page")
lo_process=$(median_of "${soffice[@]}" --outdir "$work/lo1" "$first_page")
lo_batches=()
for ((i = 0; i < 3; i++)); do
  rm -rf "$work/lo"
  lo_batches+=("$(timed "${soffice[@]}" --outdir "$work/lo" "$work"/html/termo*.html)")
done
lo_batch=$(echo "${lo_batches[*]}" | median)
made=$(find "$work/lo" -name 'termo*.pdf' | wc -l)
[ "$made" -eq "$terms" ] || { echo "bench: LibreOffice made $made PDFs of $terms" >&2; exit 1; }
pdftotext "$work/lo/termo001.pdf" - | grep -qF "duzentas e cinquenta e uma" ||
  { echo "bench: LibreOffice's PDF does not hold the term's text" >&2; exit 1; }
lo_each=$(awk -v b="$lo_batch" -v p="$lo_process" -v n="$terms" 'BEGIN { printf "%.1f", (b - p) / (n - 1) }')

version=$(soffice --version 2>/dev/null | awk '{ print $1, $2; exit }')
row() { # what, ours, LibreOffice's, goal
  awk -v what="$1" -v a="$2" -v b="$3" -v goal="$4" 'BEGIN {
    r = b / a
    printf "  %-44s %9.2f ms %10.1f ms %7.1fx   %3dx  %s\n", what, a, b, r, goal, (r >= goal ? "met" : "MISSED") }'
}
echo "one fiscal term to PDF: $(basename "$definition"), $terms terms; $version (Writer, the term as HTML)"
printf "  %-44s %12s %13s %8s %6s\n" "" "report engine" "LibreOffice" "faster" "goal"
row "one term as a whole process (median of $runs)" "$ours_process" "$lo_process" 30
row "each further term, a PDF of its own" "${ours[each_pdf]}" "$lo_each" 5
row "each further term, as pages of one PDF" "${ours[each_page]}" "$lo_each" 10
echo "  (LibreOffice: $terms pages in one call ${lo_batch} ms, median of 3; its first start, making its profile, ${lo_first} ms;"
echo "   the engine's first term in its process ${ours[first]} ms)"
