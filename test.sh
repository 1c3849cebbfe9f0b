#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: unit, gui and e2e.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release --parallel "$(nproc)"
cd build/release
ctest --output-on-failure --timeout 300 "$@"
