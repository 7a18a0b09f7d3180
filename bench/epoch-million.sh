#!/usr/bin/env bash
# A national-size epoch run beside PROJ's cct on the same file, in one run:
# 1 000 000 points read, shifted, converted to geographic and 3° TM grid
# coordinates, the grid file written and NOKTA printed as CSV; cct converts the
# same file (Cartesian → geographic → TM) file to file. Prints the elapsed time
# and the peak memory of both.
#   bench/epoch-million.sh [build folder with bin/revevora-cli]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/bench}
cli=$build/bin/revevora-cli

missing=()
for p in proj-bin time; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if [ ! -x "$cli" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DREVEVORA_BUILD_TESTS=OFF \
    -DREVEVORA_BUILD_APP=OFF >/dev/null
  cmake --build "$build" --target revevora-cli
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$work/points.txt" <<'PY'
import sys
with open(sys.argv[1], 'w', newline='') as f:
    for i in range(1000000):
        d = (i % 1000) * 37.0 + (i // 1000) * 11.0
        f.write("P%07d %.4f %.4f %.4f -0.0203 0.0081 0.0105 2005.00\r\n"
                % (i, 4121948.5 + d, 2652187.9 - 0.6 * d, 4069023.8 + 0.3 * d))
PY

run() {  # label command...
  local label=$1; shift
  /usr/bin/time -f "$label %e s %M KB" "$@"
}
for round in 1 2 3; do
  run "revevora-cli epoch" "$cli" epoch --points "$work/points.txt" --date 2008-05-15 \
    --base-epoch 2005 --shift --compute --zone 33 --out "$work/grid.txt" >"$work/nokta.csv"
  run "cct" cct -c 2,3,4,8 -d 4 -o "$work/cct.txt" +proj=pipeline +step +proj=cart +inv \
    +ellps=GRS80 +step +proj=tmerc +lon_0=33 +k=1 +x_0=500000 +ellps=GRS80 "$work/points.txt"
done
