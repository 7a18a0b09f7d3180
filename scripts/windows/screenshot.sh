#!/usr/bin/env bash
# Unzips the Windows zip of scripts/windows/package.sh into a folder whose name has
# Turkish letters and a space, starts revevora.exe there under wine on a virtual
# screen (Xvfb, 1366x768), waits for the window "Revevora <version>" and takes a
# picture of the screen. Wine runs as a desktop of its own (explorer /desktop),
# which draws the window's frame and title as Windows does: Xvfb has no window
# manager to draw them.
#   scripts/windows/screenshot.sh [PICTURE.png]   (docs/screenshots/windows-wine.png)
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
out=$root/build/windows
version=$(sed -n 's/^project(Revevora VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
export WINEDEBUG=${WINEDEBUG:--all}
export WINEPREFIX=${WINEPREFIX:-$out/wine}

if [ "${1:-}" = "--on-screen" ]; then
  # Inside xvfb-run: $2 the program folder, $3 the picture.
  cd "$2"
  wine explorer /desktop=Revevora,1366x768 revevora.exe &
  program=$!
  title="Revevora $version"
  for _ in $(seq 1 180); do
    xwininfo -root -tree 2>/dev/null | grep -qF "\"$title\"" && break
    sleep 1
  done
  if ! xwininfo -root -tree | grep -qF "\"$title\""; then
    echo "Pencere \"$title\" 3 dakikada açılmadı" >&2
    wineserver -k; exit 1
  fi
  sleep 5  # the first paint of the sheets
  xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng > "$3"
  # Ends the wine desktop and the program in it: the processes of this wine
  # prefix, which this script started.
  wineserver -k
  wait "$program" || true
  exit 0
fi

zip=$out/Revevora-$version-win64.zip
[ -f "$zip" ] || { echo "Zip yok: önce scripts/windows/package.sh" >&2; exit 1; }
picture=${1:-$root/docs/screenshots/windows-wine.png}
picture=$(cd "$(dirname "$picture")" && pwd)/$(basename "$picture")
trial="$out/deneme/Masaüstü klasörü"
rm -rf "$out/deneme"
mkdir -p "$trial"
unzip -q "$zip" -d "$trial"
mkdir -p "$WINEPREFIX"
[ -d "$WINEPREFIX/drive_c/windows/system32" ] || WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i >/dev/null 2>&1 || true
xvfb-run -a -s '-screen 0 1366x768x24' \
  bash "$0" --on-screen "$trial/Revevora-$version" "$picture"
echo "$picture"
