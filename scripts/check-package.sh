#!/usr/bin/env bash
# Checks a built revevora .deb: the files it must hold (and none it must not), the
# links into the program folder, the declared dependencies, the desktop file, the
# icon and manual pages, and that the packaged revevora-cli runs from the package
# layout and names the user's data folder. Prints what it checked; exit status 1
# with the list of faults otherwise.
#   bash scripts/check-package.sh build/package/revevora_3.1-1_amd64.deb
# With --build DIR it first packs the build in DIR with CPack (as the tests do on
# their own build, with the quicker gzip compression) and checks that package.
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ "$1" = "--build" ]; then
  (cd "$2" && cpack -G DEB -B "$work/cpack" -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip >/dev/null)
  deb=$(ls "$work"/cpack/revevora_*.deb)
else
  deb=$(realpath "$1")
fi
faults=()
fault() { faults+=("$1"); }

dpkg-deb -x "$deb" "$work/root"
dpkg-deb -c "$deb" >"$work/listing"
root="$work/root"
program="$root/usr/lib/revevora"

for f in usr/lib/revevora/revevora usr/lib/revevora/revevora-cli; do
  [ -x "$root/$f" ] && [ ! -L "$root/$f" ] || fault "program missing or not executable: /$f"
done
for p in revevora revevora-cli; do
  [ "$(readlink "$root/usr/bin/$p" || true)" = "../lib/revevora/$p" ] ||
    fault "/usr/bin/$p is not the relative link ../lib/revevora/$p"
done
for f in SQL/ElipsoidTbCreate.SQL SQL/ElipsoidTbDefParams.SQL SQL/JeoFrmtCreate.SQL \
  SQL/HelmertTbCreate.SQL SQL/GorevliTbCreate.SQL \
  HizHesabi.xlsx TutgaEpokKaydir.xlsx C1C2EpokKaydir.xlsx GRID_KART_COG.xlsx \
  Uyusum_Helmert2D.xlsx Uyusum_Affine2D.xlsx \
  JeodezikFormatlar/hgk_format.xlsx JeodezikFormatlar/TKGM_format.xlsx \
  JeodezikFormatlar/sirali_koord.xlsx JeodezikFormatlar/TKGM_A4_format.xlsx paket-kurulumu; do
  [ -s "$program/$f" ] || fault "missing or empty: /usr/lib/revevora/$f"
done
for f in usr/share/applications/revevora.desktop usr/share/icons/hicolor/scalable/apps/revevora.svg \
  usr/share/mime/packages/revevora.xml usr/share/man/man1/revevora.1.gz \
  usr/share/man/man1/revevora-cli.1.gz usr/share/doc/revevora/copyright \
  usr/share/doc/revevora/changelog.Debian.gz; do
  [ -s "$root/$f" ] || fault "missing or empty: /$f"
done
for size in 16 24 32 48 64 128 256; do
  png="$root/usr/share/icons/hicolor/${size}x${size}/apps/revevora.png"
  if [ -s "$png" ]; then
    # width and height are the big-endian words at bytes 16 and 20 of a PNG
    dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')
    [ "$dims" = "${size}x${size}" ] || fault "icon ${size}x${size} is $dims"
  else
    fault "missing icon ${size}x${size}"
  fi
done
if grep -E '(^|/)data\.abs' "$work/listing" >/dev/null; then fault "the package holds a data.abs"; fi
if awk '{print $6}' "$work/listing" | grep -v -E '^\./(usr/.*)?$' >/dev/null; then
  fault "files outside /usr"
fi
zcat "$root/usr/share/man/man1/revevora-cli.1.gz" | grep -qF -- '\-\-version' ||
  fault "the manual page of revevora-cli does not describe --version"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/revevora.desktop" ||
    fault "desktop-file-validate refuses the desktop file"
fi
grep -q '^Exec=revevora$' "$root/usr/share/applications/revevora.desktop" ||
  fault "the desktop file does not start revevora"

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6core6 libqt6gui6 libqt6widgets6 libsqlite3-0 libzip4 libpugixml1v5 qt6-qpa-plugins; do
  [[ "$depends" == *"$lib"* ]] || fault "Depends lacks $lib: $depends"
done

# The packaged tool from the package's own layout, reached through its link: it
# finds its program folder through the link and, the folder carrying the marker,
# names the data file in the (empty) home folder.
home="$work/home"
mkdir "$home"
version=$(env -u XDG_DATA_HOME HOME="$home" "$root/usr/bin/revevora-cli" --version) ||
  fault "revevora-cli --version failed"
[[ "$version" == *"Veri dosyası: $home/.local/share/Revevora/data.abs (henüz yok)"* ]] ||
  fault "revevora-cli --version does not name the user's data file: $version"
[[ "$version" == *"Program klasörü: $program"* ]] ||
  fault "revevora-cli --version does not name the program folder: $version"
[ -z "$(ls -A "$home")" ] || fault "revevora-cli --version wrote into the home folder"

if [ ${#faults[@]} -gt 0 ]; then
  printf 'Paket denetimi: %s\n' "${faults[@]}" >&2
  exit 1
fi
echo "Paket denetimi geçti: $(basename "$deb"), $(wc -l <"$work/listing") girdi"
echo "Depends: $depends"
