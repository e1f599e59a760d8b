#!/usr/bin/env bash
# Fails when a source file includes a header from a layer above its own. The layers run one way:
#   platform -> core -> assets -> field -> stages -> render -> app
# (a folder may include its own headers and those of any folder to its left).
# Fails too when the game's logic (core, assets, field, stages) calls the kit's drawing: what a frame
# shows is drawn by render/ and app/ alone, from the state the logic leaves.
set -euo pipefail
cd "$(dirname "$0")/../${1:-src}"
order=(platform core assets field stages render app)
rank() {
    local i
    for i in "${!order[@]}"; do
        [ "${order[$i]}" = "$1" ] && { echo "$i"; return; }
    done
    echo -1
}
bad=0
while IFS= read -r line; do
    file=${line%%:*}
    target=$(sed -E 's/.*#include "([a-z_]+)\/.*/\1/' <<<"$line")
    from=$(rank "${file%%/*}")
    to=$(rank "$target")
    if [ "$to" -gt "$from" ]; then
        echo "layer order: $line" >&2
        bad=1
    fi
done < <(grep -rnE '^\s*#\s*include "[a-z_]+/' --include='*.h' --include='*.cpp' . | sed 's#^\./##')
if [ "$bad" -ne 0 ]; then
    echo "includes must run platform -> core -> assets -> field -> stages -> render -> app" >&2
fi

drawing='drawImage|drawImageRotated|drawImageRotatedAbout|drawImageMirrored|drawImageStretched|drawLine'
drawing+='|drawRect|setBlend|setClipArea|setFontSize|setFontThickness|setFontFace|setFontStyle'
drawing+='|drawTextFormatted|drawText|drawModel|setModelPosition|setModelScale|setCamera|setFogEnabled'
drawing+='|setFogColour|setFogRange|clearScreen|setDrawTarget|setDrawMode|presentFrame|skipFrame'
logic=()
for folder in core assets field stages; do
    [ -d "$folder" ] && logic+=("$folder")
done
drew=0
if [ "${#logic[@]}" -gt 0 ]; then
    # Comments are left out: a line's text after // and lines that start a /* or * block.
    while IFS= read -r line; do
        echo "drawing in logic: $line" >&2
        drew=1
    done < <(grep -rnE "(^|[^A-Za-z0-9_.>])($drawing)\s*\(" --include='*.h' --include='*.cpp' "${logic[@]}" |
        grep -vE '^[^:]+:[0-9]+:\s*(//|/?\*)' | sed -E 's#//.*##' | grep -E "(^|[^A-Za-z0-9_.>])($drawing)\s*\(" || true)
fi
if [ "$drew" -ne 0 ]; then
    echo "only render/ and app/ draw: the logic notes what it wants shown, the picture step draws it" >&2
fi
if [ "$bad" -ne 0 ] || [ "$drew" -ne 0 ]; then
    exit 1
fi
echo "layer order: ok; no drawing in the logic"
