#!/usr/bin/env bash
# Installs the Debian packages the Windows cross build needs: the mingw-w64
# compilers with POSIX threads, mingw's zlib, wine to run the tests, the tools
# that unpack Debian source packages, and for the window program's zip the icon
# packer (icoutils) and what photographs the window under wine (x11-utils finds
# it, x11-apps and netpbm take the picture, fonts-wine gives wine the fonts of
# Windows' window frames). Idempotent.
set -euo pipefail

packages=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools
  libz-mingw-w64-dev wine wine64 dpkg-dev xz-utils zip unzip tcl
  cmake ninja-build xvfb xauth
  icoutils x11-utils x11-apps netpbm fonts-wine
)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Kuruluyor: ${missing[*]}"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
