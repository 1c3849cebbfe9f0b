#!/usr/bin/env bash
# Checks that the layers of src/ only point down: no file includes, and no target links,
# anything of a layer above its own; clickdeck uses base, platform, settings, kit and
# delayclick (the message box) only.
# Inside the platform layer its folders have ranks of their own: the interface and the
# keymaps below the X11 and Wayland platforms, which never use each other, and the watcher
# and the factory above both. Above the platform only the factory chooses a platform: no
# other layer uses the X11 or Wayland platform, the keymaps or the watcher directly.
# Also refuses the CMake forms that hide a missing piece instead of failing the build.
# Exits 1 and names every offence.
set -euo pipefail
cd "$(dirname "$0")/../src"

# Layer ranks, bottom first. keyboards and launchers are peers; clickdeck has its own list.
declare -A rank=([base]=0 [platform]=1 [settings]=2 [kit]=3 [delayclick]=4 [keys]=5
                 [predict]=6 [keyboards]=7 [launchers]=7 [shell]=8)
clickdeck_may_use=" base platform settings kit delayclick clickdeck "
# Ranks of the platform's own folders ("platform" is its top folder: the interface, the US key
# table, the recorder). Folders of one rank are peers and never use each other.
declare -A platform_rank=([platform]=0 [platform/keymap]=1 [platform/linux]=1 [platform/x11]=2
                          [platform/wayland]=2 [platform/deckguard]=3 [platform/factory]=3)
# What the layers above the platform may use of it.
platform_public=" platform platform/linux platform/factory "

# The unit of a path below src/: its layer, or platform/<folder> inside the platform.
unit_of() {
    local path=$1 top=${1%%/*}
    if [ "$top" = platform ]; then
        local rest=${path#platform/}
        if [[ $rest == */* ]]; then echo "platform/${rest%%/*}"; else echo platform; fi
    else
        echo "$top"
    fi
}

may_use() {  # may_use FROM TO (units)
    local from=$1 to=$2
    [ "$from" = "$to" ] && return 0
    local from_layer=${from%%/*} to_layer=${to%%/*}
    if [ "$from_layer" = platform ] && [ "$to_layer" = platform ]; then
        [ -n "${platform_rank[$from]:-}" ] && [ -n "${platform_rank[$to]:-}" ] \
            && [ "${platform_rank[$to]}" -lt "${platform_rank[$from]}" ]
        return
    fi
    if [ "$to_layer" = platform ] && [ "$from_layer" != platform ] \
        && [[ $platform_public != *" $to "* ]]; then
        return 1
    fi
    if [ "$from_layer" = clickdeck ]; then
        [[ $clickdeck_may_use == *" $to_layer "* ]]
        return
    fi
    [ "$to_layer" = clickdeck ] && return 1
    [ -n "${rank[$from_layer]:-}" ] && [ -n "${rank[$to_layer]:-}" ] \
        && [ "${rank[$to_layer]}" -lt "${rank[$from_layer]}" ]
}

offences=0
offence() { echo "layers: $*" >&2; offences=$((offences + 1)); }

for dir in */; do
    layer=${dir%/}
    if [ -z "${rank[$layer]:-}" ] && [ "$layer" != clickdeck ]; then
        offence "src/$layer is in no layer: give it a rank in scripts/check-layers.sh"
        continue
    fi
done
for dir in platform/*/; do
    sub=${dir%/}
    [ -n "${platform_rank[$sub]:-}" ] \
        || offence "src/$sub has no rank in the platform: give it one in scripts/check-layers.sh"
done

# Includes of another unit's headers: by their path from src/, or relative across folders.
while IFS=: read -r file line text; do
    from=$(unit_of "$file")
    included=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"$text")
    if [[ $included == ../* ]]; then
        target=$(realpath -m --relative-to=. "$(dirname "$file")/$included")
    elif [[ $included == */* ]]; then
        target=$included
    else
        continue  # a header of the same folder
    fi
    to=$(unit_of "$target")
    [ -n "${rank[${to%%/*}]:-}" ] || [ "${to%%/*}" = clickdeck ] || continue
    may_use "$from" "$to" || offence "src/$file:$line includes $target ($to), which $from may not use"
done < <(grep -rnE '^#include "[^"]+/' . --include='*.h' --include='*.cpp' | sed 's#^\./##' || true)

# Which unit defines each target.
declare -A folder
while IFS=: read -r file _ text; do
    target=$(sed -E 's/.*add_(library|executable)\(([A-Za-z0-9_]+).*/\2/' <<<"$text")
    folder[$target]=$(unit_of "$file")
done < <(grep -rnE 'add_(library|executable)\(' --include=CMakeLists.txt . | sed 's#^\./##')

# Links: every dwell_* name in a target_link_libraries call (which may span lines).
for cm in $(find . -name CMakeLists.txt | sed 's#^\./##' | sort); do
    from=$(unit_of "$cm")
    for used in $(awk '/target_link_libraries\(/{on=1} on{print} /\)/{on=0}' "$cm" \
                  | grep -oE 'dwell_[a-z0-9_]+' | sort -u); do
        to=${folder[$used]:-}
        [ -n "$to" ] || { offence "src/$cm links $used, which no folder of src/ defines"; continue; }
        may_use "$from" "$to" || offence "src/$cm links $used (src/$to), which $from may not use"
    done
done

# Build forms that hide failures.
cd ..
while IFS= read -r hit; do
    offence "$hit: a guard or global include path hides a missing piece"
done < <(grep -rnE 'if\((NOT )?(EXISTS|TARGET) |TARGET_NAME_IF_EXISTS|^include_directories\(' \
             --include=CMakeLists.txt . | grep -v '^./build' || true)

if [ "$offences" -gt 0 ]; then
    echo "layers: $offences offence(s)" >&2
    exit 1
fi
echo "layers: every include and link points down"
