#!/usr/bin/env bash
# Measures the web player (bench/web_player.mjs) and, for comparison, the native drag pass
# (bench_runtime's BM_DragPass500). Needs build/ and build-web/ (tools/test.sh, tools/test-web.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
npmdir=build-web/npm
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
PLEXIDA_PLAYER="$root/build-web/plexida.html" build/plexida --html "$scratch/lesson.html" examples/thales.plx
cp bench/web_player.mjs "$npmdir/"
PLX_PAGE="$root/build-web/plexida.html" PLX_LESSON_PAGE="$scratch/lesson.html" PLX_TMP="$scratch" \
  node "$npmdir/web_player.mjs"
build/bench/bench_runtime --benchmark_filter=BM_DragPass500 2>/dev/null | grep DragPass
