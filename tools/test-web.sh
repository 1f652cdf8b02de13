#!/usr/bin/env bash
# Builds the web player and tests it in headless Chromium and Firefox against the native program
# (build/plexida, made by tools/test.sh; or PLX_NATIVE). puppeteer-core and pngjs come from npm
# by name into build-web/npm; the browsers are Debian's chromium and firefox-esr (PLX_CHROMIUM,
# PLX_FIREFOX to choose others; tools/install-deps.sh installs both).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
native=$(realpath "${PLX_NATIVE:-build/plexida}")
tools/build-web.sh build-web
npmdir=build-web/npm
mkdir -p "$npmdir"
# puppeteer-core 24 drives Firefox through WebDriver BiDi as well as Chromium.
installed=$(node -p "require('./$npmdir/node_modules/puppeteer-core/package.json').version" 2>/dev/null || true)
if [ "${installed%%.*}" != 24 ] || [ ! -d "$npmdir/node_modules/pngjs" ]; then
  PUPPETEER_SKIP_DOWNLOAD=1 npm install --prefix "$npmdir" --no-audit --no-fund --no-save \
    puppeteer-core@24 pngjs@7 >/dev/null
fi
# ES modules find their packages beside the script.
cp tests/web/player_test.mjs "$npmdir/"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
PLX_NATIVE="$native" PLX_PAGE="$root/build-web/plexida.html" PLX_ROOT="$root" PLX_TMP="$scratch" \
  node "$npmdir/player_test.mjs"
