#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) in build/fuzz and runs each for SECONDS (default
# 20). Each target starts from its seed corpus in fuzz/corpus/ and keeps what it
# learns in build/fuzz/corpus/, so later runs go on where earlier ones stopped;
# a crash is written to build/fuzz/artifacts/ and fails the script.
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
shift || true
bash scripts/install-deps.sh
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DREVEVORA_FUZZ=ON -DREVEVORA_BUILD_APP=OFF -DREVEVORA_BUILD_TESTS=OFF >/dev/null
cmake --build build/fuzz --target revevora_fuzz -j "$(nproc)"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(pointfile_fuzz transform_loaders_fuzz dialect_fuzz program_database_fuzz
           xlsx_package_fuzz xlsx_xml_fuzz jdf_fuzz transform_backup_fuzz)
fi
mkdir -p build/fuzz/artifacts
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=0
for t in "${targets[@]}"; do
  seeds="fuzz/corpus/${t%_fuzz}"
  work="build/fuzz/corpus/${t%_fuzz}"
  mkdir -p "$work"
  echo "== $t (${seconds} s)"
  if ! build/fuzz/fuzz/"$t" "$work" "$seeds" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=build/fuzz/artifacts/"$t"- \
      > "build/fuzz/$t.log" 2>&1; then
    failed=1
    tail -n 60 "build/fuzz/$t.log"
  else
    grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "build/fuzz/$t.log" || true
  fi
done
exit "$failed"
