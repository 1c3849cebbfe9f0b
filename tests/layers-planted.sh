#!/usr/bin/env bash
# The layer check refuses what it is there to refuse: each row plants one include or link in
# a copy of src/ and the check must fail on it naming the file; the copy without a plant
# passes.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fresh() {
    rm -rf "$work/tree"
    mkdir -p "$work/tree/scripts"
    cp "$top/scripts/check-layers.sh" "$work/tree/scripts/"
    cp -r "$top/src" "$work/tree/src"
}

fresh
bash "$work/tree/scripts/check-layers.sh" >/dev/null 2>&1 || { echo "the unplanted copy fails"; exit 1; }

failures=0
# name | file to plant in (below src/) | line to append
while IFS='|' read -r name file line; do
    fresh
    printf '%s\n' "$line" >>"$work/tree/src/$file"
    if out=$(bash "$work/tree/scripts/check-layers.sh" 2>&1); then
        echo "not refused: $name"
        failures=$((failures + 1))
    elif ! grep -q "src/$file" <<<"$out"; then
        echo "refused without naming src/$file: $name: $out"
        failures=$((failures + 1))
    fi
done <<'ROWS'
x11 uses wayland|platform/x11/Keyboard.cpp|#include "platform/wayland/WaylandPlatform.h"
wayland uses x11 by a relative path|platform/wayland/Keyboard.cpp|#include "../x11/X11Platform.h"
the keymaps use the Linux services|platform/keymap/KeySearch.cpp|#include "platform/linux/LinuxServices.h"
the interface uses a platform|platform/Platform.h|#include "platform/x11/X11Platform.h"
the kit chooses a platform itself|kit/AppStart.cpp|#include "platform/wayland/WaylandPlatform.h"
wayland links x11|platform/wayland/CMakeLists.txt|target_link_libraries(dwell_wayland PRIVATE dwell_x11)
the kit links the Wayland platform|kit/CMakeLists.txt|target_link_libraries(dwell_kit PRIVATE dwell_wayland)
settings use the kit|settings/Settings.cpp|#include "kit/ChromePanel.h"
ROWS
[ "$failures" -eq 0 ] && echo "layers: every planted offence was refused"
exit "$failures"
