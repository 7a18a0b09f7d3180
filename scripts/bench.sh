#!/usr/bin/env bash
# Builds the benchmark programs in an optimised build and runs them all.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DREVEVORA_BUILD_BENCH=ON -DREVEVORA_BUILD_TESTS=OFF -DREVEVORA_BUILD_APP=OFF >/dev/null
cmake --build build/bench -j "$(nproc)"
for b in build/bench/bench/*; do
  [ -x "$b" ] && "$b" "$@"
done
