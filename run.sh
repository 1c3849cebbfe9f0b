#!/usr/bin/env bash
# Installs what is missing, builds Dwellpad and starts tapdeck on your desktop.
# Without a display it runs the first-run demonstration on a private virtual desktop
# instead (scripts/first-run.sh).
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release --parallel "$(nproc)" --target tapdeck
if [ -z "${DISPLAY:-}" ]; then
  exec bash scripts/first-run.sh build/release/bin
fi
exec build/release/bin/tapdeck
