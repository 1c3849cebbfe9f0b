#!/usr/bin/env bash
# Prints where a panel puts a control, from panel-geometry.txt next to this script: the
# scripts' way to the figures that the end-to-end tests read too.
#
#   panel-geometry.sh rect   <window> <control>   x y width height
#   panel-geometry.sh centre <window> <control>   the centre: x y
#
# Client coordinates for a control; screen coordinates for the control "-" (the window's own
# place, for the panels that always open at one place). Exits 1 when the table has no such
# line, so that a script never clicks on a guess.
set -euo pipefail

if [ $# -ne 3 ] || { [ "$1" != rect ] && [ "$1" != centre ]; }; then
  echo "usage: $0 rect|centre <window> <control>" >&2
  exit 2
fi
table="$(dirname "$0")/panel-geometry.txt"
found=$(awk -F, -v window="$2" -v control="$3" '
  function trim(s) { gsub(/^[ \t]+|[ \t]+$/, "", s); return s }
  { sub(/#.*/, "") }
  NF == 6 && trim($1) == window && trim($2) == control {
    print trim($3), trim($4), trim($5), trim($6); exit
  }' "$table")
if [ -z "$found" ]; then
  echo "panel-geometry: no control \"$3\" of \"$2\" in $table" >&2
  exit 1
fi
if [ "$1" = rect ]; then
  echo "$found"
else
  read -r x y w h <<<"$found"
  echo $((x + w / 2)) $((y + h / 2))
fi
