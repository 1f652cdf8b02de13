#!/usr/bin/env bash
# Installs what is missing, builds Plexida in build/ and runs a lesson (default: the
# perpendicular bisector). Without a display the lesson runs headless and leaves its picture.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLX_TESTS=OFF -DPLX_BENCH=OFF
cmake --build build --target plexida
lesson="${1:-examples/perpendicular-bisector.plx}"
exec build/plexida "$lesson"
