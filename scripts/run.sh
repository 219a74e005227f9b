#!/usr/bin/env bash
# Installs what is needed, builds the program and starts it on the embedded
# demo database (made in ./demo on first run).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# The desktop entry the build leaves beside the program opens the same demo
# folder as this command.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPLANTA_TESTS=OFF -DPLANTA_BENCH=OFF -DPLANTA_ASAN=OFF -DPLANTA_FUZZ=OFF \
  -DPLANTA_HOME_ESCRITORIO="$PWD/demo"
cmake --build build -j"$(nproc)" --target planta
export PLANTA_HOME="$PWD/demo"
mkdir -p "$PLANTA_HOME"
exec ./build/app/planta --demo "$@"
