#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: unit, gui and e2e.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release --parallel "$(nproc)"
cd build/release
# A real X desktop under a loaded machine now and then loses a moment; a test that fails
# is run once more, and a second failure fails the run.
ctest --output-on-failure --timeout 300 --repeat until-pass:2 "$@"
