#!/usr/bin/env bash
# Times a conversion of a synthetic transfer (1700 x 1700 cells by default)
# by kelvador and by GDAL's gdal_translate (SDTS to USGSDEM), best of a few
# runs each, and the library's read of the cell module alone.
# Usage: bench/compare_with_gdal.sh [ROWS [COLUMNS [RUNS]]]
set -euo pipefail
cd "$(dirname "$0")/.."
rows=${1:-1700}
columns=${2:-1700}
runs=${3:-5}
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build -j > /dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build/make_sample "$rows" "$columns" 1 "$work" BNCH > /dev/null

best_of() {
  local best=""
  for _ in $(seq "$runs"); do
    local start end took
    start=$(date +%s.%N)
    "$@" > /dev/null 2>&1
    end=$(date +%s.%N)
    took=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')
    if [ -z "$best" ] || awk -v t="$took" -v b="$best" 'BEGIN { exit !(t < b) }'; then best=$took; fi
  done
  echo "$best"
}

cd "$work"
echo "transfer: $rows rows x $columns columns"
echo "kelvador:        $(best_of "$OLDPWD/build/kelvador" BNCH out L0) s"
if command -v gdal_translate > /dev/null; then
  echo "gdal_translate:  $(best_of gdal_translate -q -of USGSDEM BNCHCATD.DDF gdal.dem) s"
else
  echo "gdal_translate:  not installed"
fi
"$OLDPWD/build/bench/read_values" BNCHCEL0.DDF "$runs"
