#!/usr/bin/env bash
# Builds the fuzzers with clang into build/fuzz and runs each one that exists for the given
# number of seconds (default 300), or with --runs N for N executions each. Prints the
# executions and the time of each; exits nonzero when one crashed (the input that did it is
# kept in build/fuzz/artifacts/<fuzzer>/).
#
#   scripts/fuzz.sh              five minutes each
#   scripts/fuzz.sh 10           a smoke run
#   scripts/fuzz.sh --runs 10000000
set -euo pipefail

limit=(-max_total_time="${1:-300}")
if [ "${1:-}" = --runs ]; then
  limit=(-runs="${2:?--runs needs a number}")
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/fuzz

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja \
  -DDWELL_BUILD_FUZZERS=ON -DDWELL_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

fuzzers=()
for name in settings_fuzz sendkeys_fuzz; do
  [ -f "$root/fuzz/$name.cpp" ] && fuzzers+=("$name")
done
cmake --build "$build" --target "${fuzzers[@]}"


status=0
for name in "${fuzzers[@]}"; do
  corpus=$build/corpus/$name
  artifacts=$build/artifacts/$name
  log=$build/$name.log
  mkdir -p "$corpus" "$artifacts"
  options=("${limit[@]}" -print_final_stats=1 -artifact_prefix="$artifacts/")
  [ -f "$root/fuzz/$name.dict" ] && options+=(-dict="$root/fuzz/$name.dict")
  # Short inputs already hold dozens of sections and keys, or a key sequence longer than any
  # panel sends; longer ones only slow the checks, which read the whole input once per key.
  [ "$name" = settings_fuzz ] && options+=(-max_len=512)
  [ "$name" = sendkeys_fuzz ] && options+=(-max_len=256)
  echo "fuzz: $name, ${limit[*]} (log: $log)"
  rc=0
  start=$(date +%s)
  "$build/bin/$name" "${options[@]}" "$corpus" >"$log" 2>&1 || rc=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  echo "fuzz: $name: ${runs:-unknown} executions in $(($(date +%s) - start)) s, exit $rc"
  if [ "$rc" -ne 0 ]; then
    status=1
    grep -E 'ERROR|SUMMARY|settings_fuzz:|Test unit written' "$log" | head -20 || true
  fi
done
exit $status
