#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
JOBS=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$JOBS"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j"$JOBS" --timeout 300
# The JSON reader also runs under AddressSanitizer (hostile input must not
# crash or overrun).
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPLANTA_ASAN=ON -DPLANTA_BENCH=OFF
cmake --build build-asan -j"$JOBS" --target json_test
ASAN_OPTIONS=detect_leaks=1 build-asan/tests/json/json_test --gtest_brief=1
