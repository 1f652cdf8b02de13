#!/usr/bin/env bash
# Builds the web player and tests it in headless Chromium against the native program
# (build/plexida, made by tools/test.sh; or PLX_NATIVE). puppeteer-core and pngjs come from npm
# by name into build-web/npm; the browser is Debian's chromium (PLX_CHROMIUM to choose another).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
native=$(realpath "${PLX_NATIVE:-build/plexida}")
tools/build-web.sh build-web
npmdir=build-web/npm
mkdir -p "$npmdir"
if [ ! -d "$npmdir/node_modules/puppeteer-core" ] || [ ! -d "$npmdir/node_modules/pngjs" ]; then
  PUPPETEER_SKIP_DOWNLOAD=1 npm install --prefix "$npmdir" --no-audit --no-fund --no-save \
    puppeteer-core@21 pngjs@7 >/dev/null
fi
# ES modules find their packages beside the script.
cp tests/web/player_test.mjs "$npmdir/"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
PLX_NATIVE="$native" PLX_PAGE="$root/build-web/plexida.html" PLX_ROOT="$root" PLX_TMP="$scratch" \
  node "$npmdir/player_test.mjs"
