#!/usr/bin/env bash
# Measures the web player in headless Chromium (bench/web_player.mjs): the page's size, opening
# a one-file lesson to its first frame, and the 500-object drag pass against the native one
# (bench_runtime's BM_DragPass500, in rounds alternating with the page's).
# Needs build/ with PLX_BENCH=ON and build-web/ (tools/test.sh, tools/test-web.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
npmdir=build-web/npm
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
PLEXIDA_PLAYER="$root/build-web/plexida.html" build/plexida --html "$scratch/lesson.html" examples/thales.plx
cp bench/web_player.mjs "$npmdir/"
PLX_PAGE="$root/build-web/plexida.html" PLX_LESSON_PAGE="$scratch/lesson.html" PLX_TMP="$scratch" \
  PLX_NATIVE_BENCH="$root/build/bench/bench_runtime" node "$npmdir/web_player.mjs"
