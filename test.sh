#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: unit, gui and e2e.
# Arguments go to ctest (e.g. ./test.sh -L unit, ./test.sh -R Settings).
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release --parallel "$(nproc)"
cd build/release

failed=0
# The unit and gui tests run once, side by side (none needs a display): a failure there is a
# failure.
ctest --output-on-failure --timeout 300 -j "$(nproc)" -LE e2e "$@" || failed=1

# The names of the tests that failed in ctest's last run, one a line.
last_failed() {
  if [ -f Testing/Temporary/LastTestsFailed.log ]; then
    sed 's/^[0-9]*://' Testing/Temporary/LastTestsFailed.log
  fi
}
one_line() { paste -sd '|' - | sed 's/|/; /g'; }

# The e2e tests drive real X clients on a private desktop. One that fails is run once more
# and named, so that a test that needs a second run is seen rather than hidden; a second
# failure fails the run.
rm -f Testing/Temporary/LastTestsFailed.log
if ! ctest --output-on-failure --timeout 300 -L e2e "$@"; then
  retry=$(last_failed)
  if [ -z "$retry" ]; then
    echo "test.sh: the e2e run failed before any test failed" >&2
    failed=1
  else
    twice=""
    if ! ctest --output-on-failure --timeout 300 --rerun-failed; then
      twice=$(last_failed)
    fi
    passed=$(grep -vxF -f <(echo "$twice") <<<"$retry" || true)
    if [ -n "$passed" ]; then
      echo "test.sh: needed a retry: $(echo "$passed" | one_line)"
    fi
    if [ -n "$twice" ]; then
      echo "test.sh: failed twice: $(echo "$twice" | one_line)" >&2
      failed=1
    fi
  fi
fi
exit "$failed"
