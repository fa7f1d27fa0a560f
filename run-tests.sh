#!/usr/bin/env bash
# Builds the project and runs every test. KELVADOR_WERROR=ON in the
# environment makes compiler warnings errors (CI does so).
set -euo pipefail
cd "$(dirname "$0")"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKELVADOR_TESTS=ON ${KELVADOR_WERROR:+-DKELVADOR_WERROR="$KELVADOR_WERROR"}
cmake --build build -j "$(nproc)"
ctest --test-dir build --output-on-failure
