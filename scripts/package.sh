#!/usr/bin/env bash
# Installs what is missing, builds the Debian package build/package/revevora_*.deb
# from an optimised build with Debian's hardening flags, and checks what it holds.
# Install it with: apt install ./build/package/revevora_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# Debian's flags without -g: the package is stripped, debug information would only
# slow the build.
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
cxxflags="$(echo " $cxxflags " | sed 's/ -g / /g')"
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DREVEVORA_BUILD_TESTS=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_CXX_FLAGS="$cxxflags" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build build/package -j "$(nproc)"
rm -f build/package/revevora_*.deb
(cd build/package && cpack -G DEB >/dev/null)
deb=$(ls build/package/revevora_*.deb)
bash scripts/check-package.sh "$deb"
echo "$deb"
