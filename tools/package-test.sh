#!/usr/bin/env bash
# The install and the Debian package, as a user meets them:
#   1. `cmake --install` into a staging folder puts every file in its place;
#   2. CPack builds plexida_<version>_<arch>.deb; lintian checks it (errors fail, warnings are
#      listed in build-package/lintian.txt);
#   3. `apt-get install ./plexida_*.deb`: the program runs, its manual page and the .plx file type
#      are registered, and a C program built with only `pkg-config --cflags --libs plexida`
#      compiles and runs against the installed library;
#   4. `apt-get remove plexida` leaves none of its files behind.
# Needs root (or sudo) for steps 3 and 4. Usage: tools/package-test.sh [BUILD_DIR] (a fresh
# Release build in build-package/ by default; an existing build folder is reused as it is).
set -euo pipefail
cd "$(dirname "$0")/.."
src=$(pwd)
build=${1:-build-package}
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if [ -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_INSTALL_PREFIX=/usr >/dev/null   # a build folder of one's own
else
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLX_TESTS=OFF -DPLX_BENCH=OFF \
        -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
fi
cmake --build "$build"

# 1. The staged install.
stage="$build/stage"
rm -rf "$stage"
DESTDIR="$stage" cmake --install "$build" >/dev/null
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)
for f in usr/bin/plexida "usr/lib/$multiarch/libplexida.so" "usr/lib/$multiarch/libplexida.so.0" \
         "usr/lib/$multiarch/plexida/plexida-sdl.so" "usr/lib/$multiarch/plexida/plexida-export.so" \
         usr/include/plexida.h "usr/lib/$multiarch/pkgconfig/plexida.pc" \
         usr/share/man/man1/plexida.1.gz usr/share/applications/plexida.desktop \
         usr/share/mime/packages/plexida.xml usr/share/icons/hicolor/scalable/apps/plexida.svg \
         usr/share/icons/hicolor/scalable/mimetypes/application-x-plexida.svg \
         usr/share/plexida/examples/thales.plx usr/share/doc/plexida/copyright; do
  [ -e "$stage/$f" ] || fail "cmake --install did not put $f in place"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$stage/usr/share/applications/plexida.desktop" || fail "desktop entry"
fi
# Every option of --help is in the manual page.
for option in $("$stage/usr/bin/plexida" --help | grep -oE '^  (-h, )?--[a-z-]+' | grep -oE -- '--[a-z-]+'); do
  zcat "$stage/usr/share/man/man1/plexida.1.gz" | grep -q -- "$(echo "$option" | sed 's/-/\\\\-/g')" ||
    fail "the manual page does not document $option"
done

# 2. The package and lintian.
rm -f "$build"/plexida_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/plexida_*.deb)
echo "package: $deb"
if command -v lintian >/dev/null; then
  lintian --tag-display-limit 0 "$deb" >"$build/lintian.txt" 2>&1 || true
  echo "--- lintian"; cat "$build/lintian.txt"
  if grep -q '^E:' "$build/lintian.txt"; then fail "lintian reports errors"; fi
fi

# 3. Installed.
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y "$(realpath "$deb")" >/dev/null
trap '$SUDO env DEBIAN_FRONTEND=noninteractive apt-get remove -y plexida >/dev/null 2>&1 || true' EXIT
[ "$(plexida --version)" = "plexida $(dpkg-query -W -f='${Version}' plexida)" ] || fail "plexida --version"
plexida --check /usr/share/plexida/examples/thales.plx || fail "the installed example does not compile"
man -w plexida >/dev/null 2>&1 || fail "man plexida finds no page"
grep -q 'application/x-plexida:\*\.plx' /usr/share/mime/globs2 2>/dev/null || fail "*.plx is no known file type"
grep -q '^application/x-plexida=.*plexida.desktop' /usr/share/applications/mimeinfo.cache 2>/dev/null ||
  fail "no desktop entry opens application/x-plexida files"
work=$(mktemp -d)
# The installed program finds its export module (and, through it, cairo).
plexida --headless --export "$work/thales.svg" /usr/share/plexida/examples/thales.plx >/dev/null ||
  fail "the installed program cannot export a figure"
grep -q '<svg' "$work/thales.svg" || fail "the installed program wrote no SVG"
cc -std=c99 -Wall -Wextra -o "$work/program" "$src/tests/install/pkgconfig_program.c" \
   $(pkg-config --cflags --libs plexida) || fail "the C program does not build with pkg-config alone"
[ -x "$work/program" ] && { "$work/program" || fail "the C program failed against the installed library"; }
rm -rf "$work"

# 4. Removed.
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get remove -y plexida >/dev/null
trap - EXIT
for f in /usr/bin/plexida "/usr/lib/$multiarch/libplexida.so.0" /usr/include/plexida.h \
         /usr/share/applications/plexida.desktop /usr/share/plexida; do
  [ -e "$f" ] && fail "$f is left after apt-get remove"
done
grep -q 'application/x-plexida' /usr/share/applications/mimeinfo.cache 2>/dev/null &&
  fail "the desktop database still names plexida"

if [ "$failures" -gt 0 ]; then exit 1; fi
echo "package: all checks passed"
