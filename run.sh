#!/usr/bin/env bash
# Installs what is missing, builds Dwellpad and starts tapdeck on your desktop.
# Without a display it runs the first-run demonstration on a private virtual desktop
# instead (scripts/first-run.sh).
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release --parallel "$(nproc)" --target tapdeck clickdeck openapp-defaults
# The application launcher's program buttons get command lines from what this machine has;
# every line already in setting.ini stays as it is.
bash scripts/openapp-defaults.sh build/release/bin ||
  echo "run.sh: the application launcher's buttons got no command lines (see above)" >&2
if [ -z "${DISPLAY:-}" ]; then
  exec bash scripts/first-run.sh build/release/bin
fi
exec build/release/bin/tapdeck
