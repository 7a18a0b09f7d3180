#!/usr/bin/env bash
# Runs the README's example commands of revevora-cli on Linux and, cross-built,
# under wine, each in a folder of its own with the same input files, and compares
# what they write byte for byte (standard output apart from line ends: the
# Windows console's text mode ends lines with CR LF). Exits non-zero on any
# difference.
#   scripts/windows/compare.sh [LINUX_PROGRAM_FOLDER [WINDOWS_PROGRAM_FOLDER]]
# The plot example draws with Qt, which the Windows build of CI leaves out.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
linux=${1:-$root/build/test/bin}
windows=${2:-$root/build/windows/cross/bin}
work=$root/build/windows/compare
export WINEDEBUG=${WINEDEBUG:--all}
export WINEPREFIX=${WINEPREFIX:-$root/build/windows/wine}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}

examples=(
  "epoch --points noktalar.txt --date 2008-05-15 --base-epoch 2005 --shift --compute --out grid.csv --view grid --xlsx rapor.xlsx"
  "velocity --tutga tutga.txt --new yeni.txt --ref-epoch 2005 --epoch 2010.5 --method polynomial --out hiz.xlsx"
  "jeoformat --points noktalar.txt --save-jdf proje.Jdf --form tkgm-a4 --sheet50 I29-b --out a4.xlsx"
  "transform --common ortak.txt --auto --max 12 --dns ileri.DNS --backup sonuc.DYD --xlsx rapor.xlsx"
  "transform --common ortak.txt --manual --kind affine --dns ileri.DNS --backup sonuc.DYD"
)
# A name with Turkish letters and a space, which Windows must take by its wide API.
turkish_points="nokta listesi çğış.txt"

rm -rf "$work"
status=0
for i in "${!examples[@]}"; do
  for side in linux windows; do
    dir=$work/$i/$side
    mkdir -p "$dir"
    cp "$root/tests/cli/data/points.txt" "$dir/noktalar.txt"
    cp "$root/tests/cli/data/points.txt" "$dir/$turkish_points"
    cp "$root/tests/cli/data/tutga.txt" "$dir/tutga.txt"
    cp "$root/tests/cli/data/new.txt" "$dir/yeni.txt"
    cp "$root/tests/sheets/data/transform_common.txt" "$dir/ortak.txt"
    read -r -a args <<< "${examples[$i]}"
    if [ "$i" -eq 0 ]; then args[2]=$turkish_points; fi
    set +e
    if [ "$side" = linux ]; then
      (cd "$dir" && "$linux/revevora-cli" "${args[@]}" > stdout.txt 2> stderr.txt)
    else
      (cd "$dir" && wine "$windows/revevora-cli.exe" "${args[@]}" > stdout.txt 2> stderr.txt)
    fi
    echo $? > "$dir/exit.txt"
    set -e
    tr -d '\r' < "$dir/stdout.txt" > "$dir/stdout.lf"
    tr -d '\r' < "$dir/stderr.txt" > "$dir/stderr.lf"
    rm "$dir/stdout.txt" "$dir/stderr.txt"
  done
  a=$work/$i/linux b=$work/$i/windows
  files=$(cd "$a" && find . -type f | sort)
  if [ "$files" != "$(cd "$b" && find . -type f | sort)" ]; then
    echo "FARKLI dosyalar: ${examples[$i]}"; diff <(cd "$a" && find . -type f | sort) <(cd "$b" && find . -type f | sort) || true
    status=1
    continue
  fi
  same=0 differ=0
  while IFS= read -r f; do
    if [[ $f == *.xlsx ]]; then
      # A workbook is compared member by member: the zip container stamps each
      # member with the time of writing. docProps/core.xml carries the time its
      # template was generated, by the template build of each side.
      mkdir -p "$a/$f.zip" "$b/$f.zip"
      (cd "$a/$f.zip" && unzip -q "../$(basename "$f")")
      (cd "$b/$f.zip" && unzip -q "../$(basename "$f")")
      rm -f "$a/$f.zip/docProps/core.xml" "$b/$f.zip/docProps/core.xml"
      if diff -r -q "$a/$f.zip" "$b/$f.zip" >/dev/null; then
        same=$((same + 1))
      else
        echo "FARKLI: ${examples[$i]}: $f"; diff -r -q "$a/$f.zip" "$b/$f.zip" | head -5
        differ=$((differ + 1))
      fi
    elif cmp -s "$a/$f" "$b/$f"; then
      same=$((same + 1))
    else
      echo "FARKLI: ${examples[$i]}: $f"; differ=$((differ + 1))
    fi
  done <<< "$files"
  if [ "$differ" -eq 0 ]; then
    echo "aynı ($same dosya, çıkış $(cat "$a/exit.txt")): revevora-cli ${examples[$i]}"
  else
    status=1
  fi
done
exit $status
