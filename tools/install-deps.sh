#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Plexida need.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
PACKAGES=(
  build-essential cmake ninja-build pkg-config
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libpng-dev libfreetype-dev fonts-dejavu-core
  libgif-dev libavcodec-dev libavformat-dev libavutil-dev libswscale-dev
  libcairo2-dev librsvg2-bin poppler-utils
  libx11-dev xvfb xdotool x11-apps
  python3
  emscripten chromium firefox-esr
  lintian desktop-file-utils shared-mime-info man-db dpkg-dev
)
# Node.js and npm come from Debian unless the machine already has them (a Node.js from another
# source ships its own npm, and Debian's npm package conflicts with it).
command -v node >/dev/null 2>&1 || PACKAGES+=(nodejs)
command -v npm >/dev/null 2>&1 || PACKAGES+=(npm)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
