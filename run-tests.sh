#!/usr/bin/env bash
# Builds the project and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKELVADOR_TESTS=ON
cmake --build build -j
ctest --test-dir build --output-on-failure
