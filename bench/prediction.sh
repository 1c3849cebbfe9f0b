#!/usr/bin/env bash
# The word-prediction benchmark: fetches its held-out texts (two Debian packages, downloaded
# with apt-get and unpacked, not installed), then replays them through the prediction layer.
#
#   bench/prediction.sh [BUILD_DIR] [WORDS]
#
# WORDS (default 6000) is how many words of each novel are typed; the whole Thai text is.
set -euo pipefail
build=${1:-build/release}
words=${2:-6000}
here=$(cd "$(dirname "$0")" && pwd)
cache="$build/bench-texts"
mkdir -p "$cache"
if [ ! -f "$cache/persuasion.txt" ] || [ ! -f "$cache/emma.txt" ] || [ ! -f "$cache/thai.txt" ]; then
  (cd "$cache" && apt-get download r-cran-janeaustenr gnome-settings-daemon-common >/dev/null)
  python3 "$here/prediction_texts.py" "$cache" "$cache"/r-cran-janeaustenr_*.deb \
    "$cache"/gnome-settings-daemon-common_*.deb
fi
exec "$build/bin/prediction_savings" --english "$cache/persuasion.txt" \
  --english-learn "$cache/prideprejudice.txt" --thai "$cache/thai.txt" --words "$words"
