#!/usr/bin/env bash
# The README's demonstration (./run.sh without a display) types by resting alone: it must
# end well and the terminal must have received both words, the Thai one after EN/TH.
#
#   tests/shell/first-run-test.sh <bin-dir>
set -euo pipefail
bin_dir=$(cd "$1" && pwd)
script="$(cd "$(dirname "$0")/../.." && pwd)/scripts/first-run.sh"
here=$(mktemp -d -t dwellpad-first-run-test.XXXXXX)
trap 'rm -rf "$here"' EXIT
cd "$here"
if ! out=$(env -u DISPLAY -u WAYLAND_DISPLAY bash "$script" "$bin_dir" 2>&1); then
  printf '%s\n' "$out"
  echo "first-run-test: the demonstration failed" >&2
  exit 1
fi
printf '%s\n' "$out"
# Between the two ---- lines: what arrived in the terminal.
arrived=$(printf '%s\n' "$out" | sed -n '/^----$/,/^----$/p' | sed '1d;$d')
if [ "$arrived" != "tapdeck ไทย" ]; then
  echo "first-run-test: the terminal received '$arrived', not 'tapdeck ไทย'" >&2
  exit 1
fi
for shot in desktop-launcher launcher desktop-keyboard full-keyboard; do
  [ -s "first-run-screens/$shot.png" ] || { echo "first-run-test: no $shot.png" >&2; exit 1; }
done
