#!/usr/bin/env bash
# Builds the window program for 64-bit Windows and packs the program folder that a
# survey office unzips and starts:
#   scripts/windows/package.sh    -> build/windows/Revevora-<version>-win64.zip
# It takes the libraries and templates of scripts/windows/build.sh and the Qt of
# scripts/windows/build-qt.sh (both run first; each skips what it has built).
# Folders in build/windows:
#   app/      the build with the window (tests off), linked against Qt's DLLs
#   package/  the program folder as zipped
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
out=$root/build/windows
jobs=${REVEVORA_JOBS:-2}
triple=x86_64-w64-mingw32
cxx=$triple-g++-posix
qt_prefix=${REVEVORA_QT_MINGW:-$HOME/.cache/revevora-qt6-mingw}/install
version=$(sed -n 's/^project(Revevora VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
name=Revevora-$version
zip=$out/$name-win64.zip
export WINEDEBUG=${WINEDEBUG:--all}
export WINEPREFIX=${WINEPREFIX:-$out/wine}

step() { echo "== $* ($(date +%T))"; }

bash "$root/scripts/windows/build.sh" --libraries
bash "$root/scripts/windows/build-qt.sh"

# --- the two programs ----------------------------------------------------------
# Qt's toolchain file puts the Qt prefix into the find root and names the host
# tools (moc, uic, rcc of Debian's Qt); it chains to the project's toolchain file.
# The C++ runtime is linked as a DLL, as Qt's DLLs link it: one runtime in the
# process, and the plot command of revevora-cli draws with the same QtGui.
step "Revevora (Windows, pencere)"
cmake -S "$root" -B "$out/app" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$qt_prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(gcc -dumpmachine)/cmake" \
  -DREVEVORA_WINDOWS_DEPS="$out/deps" -DCMAKE_BUILD_TYPE=Release \
  -DREVEVORA_BUILD_APP=ON -DREVEVORA_BUILD_TESTS=OFF \
  -DREVEVORA_TEMPLATES_FROM="${REVEVORA_TEMPLATES_FROM:-$out/host/bin}" >/dev/null
cmake --build "$out/app" -j "$jobs" --target revevora revevora-cli revevora_resources

# --- the program folder --------------------------------------------------------
step "Program klasörü"
bin=$out/app/bin
dir=$out/package/$name
rm -rf "$out/package"
mkdir -p "$dir"
# The layout of the build's program folder (CMakeLists.txt): both programs with
# SQL/, the sheet templates and JeodezikFormatlar/ beside them. No data.abs: it is
# made at the first start.
cp "$bin/revevora.exe" "$bin/revevora-cli.exe" "$bin"/*.xlsx "$dir/"
cp -r "$bin/SQL" "$bin/JeodezikFormatlar" "$dir/"
$triple-strip "$dir"/*.exe

# Qt's plugins: the windows platform (the window, and the fonts revevora-cli plot
# draws its labels with) and the native Windows style. PNG is built into QtGui;
# the program reads no other image format.
for plugin in platforms/qwindows.dll styles/qwindowsvistastyle.dll; do
  mkdir -p "$dir/$(dirname "$plugin")"
  cp "$qt_prefix/plugins/$plugin" "$dir/$plugin"
done
# Qt's own dialog texts in Turkish; the translation files are data, the same for
# every platform, and Debian's are of the same Qt version.
mkdir -p "$dir/translations"
cp /usr/share/qt6/translations/qtbase_tr.qm "$dir/translations/"
# Qt finds its plugins and translations relative to this file's folder.
printf '[Paths]\r\nPrefix = .\r\nPlugins = .\r\nTranslations = translations\r\n' > "$dir/qt.conf"

# The DLLs, followed from each executable and plugin through their import tables:
# one found in Qt's bin folder or among mingw's runtime libraries is copied beside
# the programs; any other must be part of Windows, which wine's system folder
# stands for. A DLL that is neither stops the packing.
mkdir -p "$WINEPREFIX"
[ -d "$WINEPREFIX/drive_c/windows/system32" ] || WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i >/dev/null 2>&1 || true
system32=$WINEPREFIX/drive_c/windows/system32
search=("$qt_prefix/bin" "$(dirname "$($cxx -print-file-name=libstdc++-6.dll)")"
        "$(dirname "$($cxx -print-file-name=libwinpthread-1.dll)")" "/usr/$triple/lib")
declare -A seen=()
queue=("$dir"/*.exe "$dir"/*/*.dll)
while [ ${#queue[@]} -gt 0 ]; do
  file=${queue[0]}; queue=("${queue[@]:1}")
  while read -r dll; do
    key=${dll,,}
    [ -n "${seen[$key]:-}" ] && continue
    seen[$key]=1
    found=""
    for d in "${search[@]}"; do
      if [ -f "$d/$dll" ]; then found=$d/$dll; break; fi
    done
    if [ -n "$found" ]; then
      cp "$found" "$dir/$dll"
      queue+=("$dir/$dll")
    elif [ -z "$(find "$system32" -maxdepth 1 -iname "$dll" -print -quit)" ] \
         && [[ $key != api-ms-win-* ]]; then
      echo "Bulunamayan DLL: $dll (gereken: $(basename "$file"))" >&2
      exit 1
    fi
  done < <($triple-objdump -p "$file" | sed -n 's/^[[:space:]]*DLL Name: //p')
done
$triple-strip "$dir"/*.dll "$dir"/*/*.dll

# The README for the office: UTF-8 with a byte-order mark, which Notepad and every
# other editor read as UTF-8 whatever the machine's code page; CR LF line ends.
{ printf '\xef\xbb\xbf'; sed -e "s/@VERSION@/$version/g" -e 's/$/\r/' \
    "$root/resources/windows/BENIOKU.txt"; } > "$dir/BENIOKU.txt"

# --- the zip -------------------------------------------------------------------
# Sorted names and one time stamp (the last commit's): the same folder makes the
# same zip.
step "Zip"
stamp=$(git -C "$root" log -1 --format=%ct 2>/dev/null || date +%s)
find "$out/package" -exec touch -h -d "@$stamp" {} +
rm -f "$zip"
(cd "$out/package" && find "$name" | LC_ALL=C sort | zip -q -X -9 -@ "$zip")
echo "$zip: $(du -k "$zip" | cut -f1) kB, $(unzip -Z1 "$zip" | grep -vc '/$') dosya"
