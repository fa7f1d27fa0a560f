#!/usr/bin/env bash
# Builds kelvador, makes a synthetic sample transfer in the folder sample/
# and converts it there, so that sample/ ends up holding the transfer, the
# DEM and the converter's cell store random.fil.
# Usage: ./convert-sample.sh [ROWS [COLUMNS [SEED]]]   (defaults 300 250 1)
set -euo pipefail
cd "$(dirname "$0")"
# The converter and the sample tool need no GoogleTest; ./run-tests.sh
# builds the tests.
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKELVADOR_TESTS=OFF
cmake --build build -j "$(nproc)" --target kelvador make_sample
build/make_sample "${1:-300}" "${2:-250}" "${3:-1}" sample SMPL
cd sample
../build/kelvador SMPL sample L0
echo
echo "DEM file: $PWD/sample.dem"
