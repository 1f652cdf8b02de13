#!/usr/bin/env bash
# Installs what is missing, builds Plexida and its tests in build/, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLX_TESTS=ON -DPLX_BENCH=ON
cmake --build build
ctest --test-dir build --output-on-failure -j2
tools/test-web.sh
