#!/usr/bin/env bash
# Installs what is missing, builds Plexida in build/ and runs a lesson (default: the
# perpendicular bisector). Without a display the lesson runs headless and leaves its picture
# in build/lesson.png. Further arguments go to plexida before the lesson (e.g. --scale 2).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo 
cmake --build build --target plexida
lesson="${1:-examples/perpendicular-bisector.plx}"
shift || true
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: running headless, the picture goes to build/lesson.png"
  exec build/plexida --headless --snapshot build/lesson.png "$@" "$lesson"
fi
exec build/plexida "$@" "$lesson"
