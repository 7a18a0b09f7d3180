#!/usr/bin/env bash
# Builds Qt Core, Gui, Widgets and Test (with the windows platform plugin and the
# PNG image format) for 64-bit Windows from Debian's qt6-base source, once, into a
# folder outside the checkout that later runs reuse, for the window program's
# Windows build.
#   scripts/windows/build-qt.sh
# REVEVORA_QT_MINGW (default $HOME/.cache/revevora-qt6-mingw) holds the Qt build.
# The host tools (moc, rcc, uic) are those of Debian's own Qt (QT_HOST_PATH=/usr):
# the versions match, and building them a second time would double the time.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
qt_home=${REVEVORA_QT_MINGW:-$HOME/.cache/revevora-qt6-mingw}
qt_prefix=$qt_home/install
jobs=${REVEVORA_JOBS:-2}

bash "$root/scripts/windows/install-deps.sh"

if [ ! -f "$qt_prefix/lib/cmake/Qt6/Qt6Config.cmake" ] || [ ! -f "$qt_home/done" ]; then
  start=$(date +%s)
  bash "$root/scripts/windows/apt-source.sh" "$qt_home" qt6-base
  qt_src=$(ls -d "$qt_home"/src/qt6-base-*/ | head -n1)
  # The tablet event needs a header that Debian's source leaves out; SQL, network,
  # D-Bus, OpenGL and printing are not used by the window program.
  cmake -S "$qt_src" -B "$qt_home/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$qt_prefix" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/$(gcc -dumpmachine)/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    -DFEATURE_tabletevent=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF \
    -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_printsupport=OFF \
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
    -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=ON \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF \
    -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_doubleconversion=OFF
  cmake --build "$qt_home/build" -j "$jobs"
  cmake --install "$qt_home/build"
  end=$(date +%s)
  echo "$((end - start))" > "$qt_home/build-seconds"
  touch "$qt_home/done"
  echo "Qt derlemesi: $(( (end - start) / 60 )) dk"
fi
echo "Qt for Windows: $qt_prefix"
