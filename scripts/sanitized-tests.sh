#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (DWELL_SANITIZE) in
# build/sanitize and runs the unit and gui tests there: any finding fails its test.
# Arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDWELL_SANITIZE=ON >/dev/null
cmake --build build/sanitize --parallel "$(nproc)"
cd build/sanitize
ctest --output-on-failure --timeout 600 -j "$(nproc)" -LE e2e "$@"
