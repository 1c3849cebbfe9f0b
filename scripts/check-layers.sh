#!/usr/bin/env bash
# Checks that the layers of src/ only point down: no file includes, and no target links,
# anything of a layer above its own; clickdeck uses base, platform, settings, kit and
# delayclick (the message box) only.
# Also refuses the CMake forms that hide a missing piece instead of failing the build.
# Exits 1 and names every offence.
set -euo pipefail
cd "$(dirname "$0")/../src"

# Layer ranks, bottom first. keyboards and launchers are peers; clickdeck has its own list.
declare -A rank=([base]=0 [platform]=1 [settings]=2 [kit]=3 [delayclick]=4 [keys]=5
                 [predict]=6 [keyboards]=7 [launchers]=7 [shell]=8)
clickdeck_may_use=" base platform settings kit delayclick clickdeck "

may_use() {  # may_use FROM TO
    local from=$1 to=$2
    [ "$from" = "$to" ] && return 0
    if [ "$from" = clickdeck ]; then
        [[ $clickdeck_may_use == *" $to "* ]]
        return
    fi
    [ "$to" = clickdeck ] && return 1
    [ -n "${rank[$from]:-}" ] && [ -n "${rank[$to]:-}" ] && [ "${rank[$to]}" -lt "${rank[$from]}" ]
}

offences=0
offence() { echo "layers: $*" >&2; offences=$((offences + 1)); }

for dir in */; do
    layer=${dir%/}
    if [ -z "${rank[$layer]:-}" ] && [ "$layer" != clickdeck ]; then
        offence "src/$layer is in no layer: give it a rank in scripts/check-layers.sh"
        continue
    fi
    # Includes of another layer's headers.
    while IFS=: read -r file line text; do
        to=$(sed -E 's/.*#include "([a-z0-9]+)\/.*/\1/' <<<"$text")
        [ -n "${rank[$to]:-}" ] || [ "$to" = clickdeck ] || continue
        may_use "$layer" "$to" || offence "src/$file:$line includes $to, above $layer"
    done < <(grep -rnE '^#include "[a-z0-9]+/' "$layer" --include='*.h' --include='*.cpp' || true)
done

# Which folder defines each target.
declare -A folder
while IFS=: read -r file _ text; do
    target=$(sed -E 's/.*add_(library|executable)\(([A-Za-z0-9_]+).*/\2/' <<<"$text")
    folder[$target]=${file%%/*}
done < <(grep -rnE 'add_(library|executable)\(' --include=CMakeLists.txt . | sed 's#^\./##')

# Links: every dwell_* name in a target_link_libraries call (which may span lines).
for cm in $(find . -name CMakeLists.txt | sed 's#^\./##' | sort); do
    layer=${cm%%/*}
    for used in $(awk '/target_link_libraries\(/{on=1} on{print} /\)/{on=0}' "$cm" \
                  | grep -oE 'dwell_[a-z0-9_]+' | sort -u); do
        to=${folder[$used]:-}
        [ -n "$to" ] || { offence "src/$cm links $used, which no folder of src/ defines"; continue; }
        may_use "$layer" "$to" || offence "src/$cm links $used (src/$to), above $layer"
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
