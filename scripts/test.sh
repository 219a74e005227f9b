#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
JOBS=$(nproc)
# Every option the tests depend on is set here, so this works after the run
# command too (which builds the same folder without tests). The benchmarks
# are no test: they are built where they are run. The build uses the
# compiler cache when it is installed.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPLANTA_TESTS=ON -DPLANTA_BENCH=OFF -DPLANTA_ASAN=OFF -DPLANTA_FUZZ=OFF
cmake --build build -j"$JOBS"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j"$JOBS" --timeout 300
# The JSON reader also runs under AddressSanitizer (hostile input must not
# crash or overrun).
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DPLANTA_TESTS=ON -DPLANTA_ASAN=ON -DPLANTA_BENCH=OFF -DPLANTA_FUZZ=OFF
cmake --build build-asan -j"$JOBS" --target json_test report_tests fin_programa_test fin_ventana_test
ASAN_OPTIONS=detect_leaks=1 build-asan/tests/json/json_test --gtest_brief=1
# So do the report printer's templates and selection formulas, with any
# undefined behaviour stopping the run.
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 LSAN_OPTIONS=suppressions=tests/platform/report/lsan.supp \
  build-asan/tests/platform/report/report_tests --gtest_brief=1
# So does a program that ends with its databases open, each way it ends:
# closing them must touch nothing the end of the process destroyed first.
build-asan/tests/db/fin_programa_test --gtest_brief=1
# And the program itself, started on the demo and ended by closing its window.
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 build-asan/tests/app/fin_ventana_test --gtest_brief=1
# Another CMake project can embed this one with add_subdirectory.
cmake -S tests/embed -B build-embed -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-embed -j"$JOBS" --target embed_check
build-embed/embed_check
# Every fuzz target runs a few seconds on its seed files: an input that
# crashes, hangs or leaks fails the tests.
bash scripts/fuzz.sh --ci
