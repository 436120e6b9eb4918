#!/usr/bin/env bash
# Builds the Debian packages of a build tree with cpack (lvr, the framework's
# library, lvr-dev) and checks what they hold, what they depend on, and that
# the program they install runs.
#   check_deb.sh BUILD_DIR WORK_DIR
set -euo pipefail
build="$1"
work="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
rm -rf "$work"
mkdir -p "$work"
cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
shopt -s nullglob
debs=("$work"/lvr_*.deb)
libs=("$work"/liblvrframework[0-9]*_*.deb)
devs=("$work"/lvr-dev_*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "no lvr package in $work"; ls "$work"; exit 1; }
[ ${#libs[@]} -eq 1 ] || { echo "no framework library package in $work"; ls "$work"; exit 1; }
[ ${#devs[@]} -eq 1 ] || { echo "no lvr-dev package in $work"; ls "$work"; exit 1; }
deb="${debs[0]}"
lib="${libs[0]}"
dev="${devs[0]}"
fail=0
faults() { echo "FAIL: $*"; fail=1; }

echo "== $(basename "$deb")"
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' | tee "$work/files.txt"
for wanted in \
  /usr/bin/lvr \
  /usr/lib/lvr/packages/Pkg_Lvr00400.so \
  /usr/share/lvr/reports/LVR004/ \
  /usr/share/lvr/help/LvrHelp/11500400.html \
  /usr/share/lvr/db/schema/sqlite.sql \
  /usr/share/lvr/translations/lvr_pt_BR.qm \
  /usr/share/applications/lvr.desktop \
  /usr/share/icons/hicolor/scalable/apps/lvr.svg \
  /usr/share/man/man1/lvr.1.gz; do
  grep -q "^$wanted" "$work/files.txt" || faults "the package lacks $wanted"
done
grep -q "^/usr/share/lvr/reports/LVR004/.*\.xml$" "$work/files.txt" || faults "no term definitions in the package"
for unwanted in /usr/include/ /usr/lib/cmake/ /usr/lib/liblvrframework /usr/bin/tst_ /usr/bin/bench_; do
  ! grep -q "^$unwanted" "$work/files.txt" || faults "the program's package holds $unwanted"
done

# what a package's Depends names, one package a line
depends() { dpkg-deb -f "$1" Depends | tr ',|' '\n\n' | sed 's/^ *//; s/ .*//'; }
echo "Depends: $(dpkg-deb -f "$deb" Depends)"
for needed in liblvrframework0 libqt6core6 libqt6gui6 libqt6widgets6 libqt6sql6-sqlite qt6-qpa-plugins libc6 libstdc++6; do
  depends "$deb" | grep -Fqx "$needed" || faults "Depends lacks $needed"
done
[ "$(dpkg-deb -f "$deb" Package)" = lvr ] || faults "the package is not named lvr"
dpkg-deb -f "$deb" Depends | grep -q "liblvrframework0 (= $(dpkg-deb -f "$deb" Version))" || faults "lvr does not depend on its own framework"

echo "== $(basename "$lib")"
dpkg-deb -c "$lib" | awk '{print $6}' | sed 's|^\./|/|' >"$work/lib-files.txt"
for wanted in /usr/lib/liblvrframework.so.0 /usr/share/doc/liblvrframework0/copyright; do
  grep -q "^$wanted" "$work/lib-files.txt" || faults "the library package lacks $wanted"
done
for needed in libqt6core6 libqt6widgets6 libqt6sql6 libqt6printsupport6 libsqlite3-0 libc6 libnss3 libqpdf29; do
  depends "$lib" | grep -Fqx "$needed" || faults "the library's Depends lacks $needed"
done
control="$work/lib-control"
dpkg-deb -e "$lib" "$control"
grep -qx "liblvrframework 0 liblvrframework0 (= $(dpkg-deb -f "$lib" Version))" "$control/shlibs" || faults "the library's shlibs"
grep -qx "activate-noawait ldconfig" "$control/triggers" || faults "the library does not trigger ldconfig"

echo "== $(basename "$dev")"
dpkg-deb -c "$dev" | awk '{print $6}' | sed 's|^\./|/|' >"$work/dev-files.txt"
for wanted in /usr/include/lvr/reports/DadosGerRel.h /usr/lib/cmake/LvrFramework/LvrFrameworkConfig.cmake /usr/lib/liblvrframework.so; do
  grep -q "^$wanted" "$work/dev-files.txt" || faults "lvr-dev lacks $wanted"
done
dpkg-deb -f "$dev" Depends | grep -q "lvr (= " || faults "lvr-dev does not depend on its lvr"

# Its dependencies are Debian's own: apt could install it here.
if [ "$(id -u)" -eq 0 ]; then
  apt-get -s -q --no-install-recommends install "$lib" "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; faults "apt-get cannot install it"; }
fi

# Unpacked where it likes: no empty search path entry, and it runs with no display.
root="$work/root"
dpkg-deb -x "$lib" "$root"
dpkg-deb -x "$deb" "$root"
python3 "$here/check_runpath.py" "$root" || fail=1
# read whole first: grep -q leaves at its first match, and a program still
# writing then dies of SIGPIPE, which pipefail counts as a failure
version="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/lvr" --version)"
grep -q '^lvr ' <<<"$version" || faults "the installed lvr --version"
help="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/lvr" --help)"
grep -q -- '--terms' <<<"$help" || faults "the installed lvr --help"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/lvr.desktop" || faults "the desktop entry"
fi
if command -v groff >/dev/null; then
  warnings="$(zcat "$root/usr/share/man/man1/lvr.1.gz" | groff -k -man -Tutf8 -ww -z 2>&1 || true)"
  [ -z "$warnings" ] || faults "the manual page: $warnings"
fi
exit $fail
