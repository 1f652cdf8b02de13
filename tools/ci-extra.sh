#!/usr/bin/env bash
# The checks CI runs after the plain tests: the tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, then every fuzz target for a short while.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPLX_SANITIZE=ON -DPLX_BENCH=OFF
cmake --build build-asan
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$PWD/tools/lsan-suppressions.txt ctest --test-dir build-asan --output-on-failure -j2 -LE realwindow

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPLX_FUZZ=ON -DPLX_TESTS=OFF -DPLX_BENCH=OFF
cmake --build build-fuzz
for f in build-fuzz/fuzz/fuzz_*; do
  [ -x "$f" ] || continue
  name=$(basename "$f")
  mkdir -p "build-fuzz/corpus-$name"
  seeds=()
  [ -d "fuzz/seeds/${name#fuzz_}" ] && seeds=("fuzz/seeds/${name#fuzz_}")
  "$f" -max_total_time="${PLX_FUZZ_SECONDS:-60}" -rss_limit_mb=2048 -timeout=10 \
    "build-fuzz/corpus-$name" "${seeds[@]}"
done
