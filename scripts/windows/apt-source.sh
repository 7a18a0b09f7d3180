#!/usr/bin/env bash
# Unpacks Debian source packages into a folder, through a private apt configuration whose
# deb-src lines are derived at run time from this machine's own apt sources. The machine's
# apt configuration stays untouched and no archive address is kept in the repository.
#   apt-source.sh WORKDIR PACKAGE...   -> WORKDIR/src/<package>-<version>/
set -euo pipefail

mkdir -p "$1"
work=$(cd "$1" && pwd); shift
apt_dir="$work/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d" "$work/src"

# deb lines become deb-src lines; deb822 stanzas get Types: deb-src.
: > "$apt_dir/sources.list"
if [ -f /etc/apt/sources.list ]; then
  sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >> "$apt_dir/sources.list"
fi
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  sed 's/^Types:.*$/Types: deb-src/' "$f" > "$apt_dir/sources.list.d/$(basename "$f")"
done
for f in /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] || continue
  sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >> "$apt_dir/sources.list"
done

apt_opts=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list"
  -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  -o "APT::Sandbox::User=root"
  -o "Acquire::Languages=none"
  -o "Debug::NoLocking=1"
)

# The index is fetched once per build folder; a later run reuses it.
if ! ls "$apt_dir/lists/"*Sources* >/dev/null 2>&1; then
  apt-get "${apt_opts[@]}" -qq update
fi

cd "$work/src"
for pkg in "$@"; do
  if ls -d "$pkg"-*/ >/dev/null 2>&1 && [ -e "$pkg.done" ]; then
    continue
  fi
  apt-get "${apt_opts[@]}" -qq source "$pkg" >/dev/null
  touch "$pkg.done"
done
