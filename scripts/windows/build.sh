#!/usr/bin/env bash
# Cross-builds revevora-cli.exe and the test programs for 64-bit Windows with
# Debian's mingw-w64, and runs the tests under wine through CTest.
#   scripts/windows/build.sh [--no-test | --libraries]
# --libraries stops after the libraries and the templates (what
# scripts/windows/package.sh builds the window program with).
# REVEVORA_TEMPLATES_FROM may name the program folder of a Linux build whose
# templates are taken (CI: the test build's), instead of building the generator.
# Everything lands in build/windows inside the checkout:
#   src/    Debian's sources of SQLite, libzip, pugixml and GoogleTest (apt-get source)
#   deps/   those libraries built statically for x86_64-w64-mingw32
#   host/   the template generator, built for this machine (the templates are data)
#   cross/  Revevora itself; cross/bin is the program folder
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
out=$root/build/windows
deps=$out/deps
jobs=${REVEVORA_JOBS:-2}
triple=x86_64-w64-mingw32
toolchain=$root/cmake/mingw-w64-x86_64.cmake
export WINEDEBUG=${WINEDEBUG:--all}
export WINEPREFIX=${WINEPREFIX:-$out/wine}

bash "$root/scripts/install-deps.sh"
bash "$root/scripts/windows/install-deps.sh"

step() { echo "== $* ($(date +%T))"; }

# --- the libraries, once per build folder -----------------------------------
if [ ! -f "$deps/done" ]; then
  step "Kaynak paketleri"
  bash "$root/scripts/windows/apt-source.sh" "$out" sqlite3 libzip pugixml googletest
  src() { ls -d "$out"/src/"$1"-*/ | head -n1; }
  mkdir -p "$deps/include" "$deps/lib/pkgconfig"

  step "SQLite"
  # The amalgamation is made on this machine (it needs tclsh and a host compiler),
  # then compiled for Windows with the compile-time options of Debian's own
  # build, read from its debian/rules: the same engine on both systems (secure
  # delete, for one, decides the bytes of a database file's free pages).
  sqlite_src=$(src sqlite3)
  mkdir -p "$out/sqlite-host"
  if [ ! -f "$out/sqlite-host/sqlite3.c" ]; then
    (cd "$out/sqlite-host" && "$sqlite_src/configure" --disable-tcl >/dev/null && make -s sqlite3.c >/dev/null)
  fi
  read -r -a sqlite_options <<< "$(sed -n '/^export CFLAGS += /,/^$/p' "$sqlite_src/debian/rules" |
    grep -o -- '-DSQLITE_[A-Z0-9_]*\(=[0-9]*\)\?' | tr '\n' ' ')"
  $triple-gcc-posix -O2 -c "$out/sqlite-host/sqlite3.c" -o "$out/sqlite-host/sqlite3.o" \
    -DSQLITE_ENABLE_MATH_FUNCTIONS "${sqlite_options[@]}"
  $triple-gcc-ar-posix rcs "$deps/lib/libsqlite3.a" "$out/sqlite-host/sqlite3.o"
  cp "$out/sqlite-host/sqlite3.h" "$sqlite_src/src/sqlite3ext.h" "$deps/include/"

  cmake_dep() {  # name source-dir cmake-options...
    local name=$1 dir=$2; shift 2
    step "$name"
    cmake -S "$dir" -B "$out/build-$name" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps" -DBUILD_SHARED_LIBS=OFF \
      "$@" >/dev/null
    cmake --build "$out/build-$name" -j "$jobs" >/dev/null
    cmake --install "$out/build-$name" >/dev/null
  }
  cmake_dep libzip "$(src libzip)" -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF \
    -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF -DENABLE_COMMONCRYPTO=OFF \
    -DENABLE_WINDOWS_CRYPTO=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF \
    -DBUILD_DOC=OFF
  # A static libzip wants ZIP_STATIC in its users and zlib after it.
  sed -i -e 's/^Cflags: \(.*\)$/Cflags: \1 -DZIP_STATIC/' \
         -e 's/^Libs: \(.*\)$/Libs: \1 -lz -ladvapi32 -lbcrypt/' "$deps/lib/pkgconfig/libzip.pc"
  cmake_dep pugixml "$(src pugixml)" -DPUGIXML_BUILD_TESTS=OFF
  cmake_dep googletest "$(src googletest)" -DINSTALL_GTEST=ON -DBUILD_GMOCK=ON
  touch "$deps/done"
fi

# --- the templates, made by the generator built for this machine ------------
templates=${REVEVORA_TEMPLATES_FROM:-}
if [ -z "$templates" ]; then
  step "Şablonlar"
  cmake -S "$root" -B "$out/host" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DREVEVORA_BUILD_APP=OFF -DREVEVORA_BUILD_TESTS=OFF >/dev/null
  cmake --build "$out/host" -j "$jobs" --target revevora_templates >/dev/null
  templates=$out/host/bin
fi
templates=$(cd "$templates" && pwd)
[ "${1:-}" = "--libraries" ] && exit 0

# --- Revevora -----------------------------------------------------------------
step "Revevora (Windows)"
cmake -S "$root" -B "$out/cross" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DREVEVORA_WINDOWS_DEPS="$deps" -DCMAKE_BUILD_TYPE=Release \
  -DREVEVORA_BUILD_APP=OFF -DREVEVORA_TEMPLATES_FROM="$templates" \
  -DCMAKE_EXE_LINKER_FLAGS="-static" >/dev/null
cmake --build "$out/cross" -j "$jobs"

[ "${1:-}" = "--no-test" ] && exit 0

step "Testler (wine)"
mkdir -p "$WINEPREFIX"
wineboot -i >/dev/null 2>&1 || true
cd "$out/cross"
ctest -j "$jobs" --output-on-failure -LE windows_excluded
