#!/usr/bin/env bash
# Takes the README's screenshots into docs/screenshots/: the program's window at
# 1366×768 under Xvfb, driven through a read, a shift and a computation, then a
# velocity estimation run with its cross-validation window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DREVEVORA_BUILD_TESTS=OFF >/dev/null
cmake --build build/release --target revevora-screenshots
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1366x768x24" \
  build/release/bin/revevora-screenshots docs/screenshots tests/sheets/data/points_mixed.txt \
  tests/sheets/data/tutga_ankara.txt tests/sheets/data/new_ankara.txt \
  tests/sheets/data/transform_common.txt tests/sheets/data/jeoformat_points.txt
