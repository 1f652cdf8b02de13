#!/usr/bin/env bash
# Builds the web player: build-web/plexida.html, one page with the WebAssembly inside it.
#   tools/build-web.sh [BUILD_DIR]      (default build-web)
# Needs Debian's emscripten package (tools/install-deps.sh). The first build fills emscripten's
# cache of system libraries, which takes a few minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build-web}
# emscripten's JavaScript optimizer needs Node to find Debian's Node packages.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi
emcmake cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
cmake --build "$out" --target plexida_web -j"${JOBS:-2}"
python3 tools/make-web-page.py web/shell.html "$out/plexida.js" "$out/plexida.wasm" "$out/plexida.html"
size=$(stat -c %s "$out/plexida.html")
echo "built $out/plexida.html ($size bytes)"
limit=$((2 * 1024 * 1024))
if [ "$size" -gt "$limit" ]; then
  echo "build-web: plexida.html is larger than 2 MiB" >&2
  exit 1
fi
