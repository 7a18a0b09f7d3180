#!/usr/bin/env bash
# Installs what is missing, builds the program folder and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DREVEVORA_BUILD_TESTS=OFF >/dev/null
cmake --build build/release
exec build/release/bin/revevora "$@"
