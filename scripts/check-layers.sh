#!/usr/bin/env bash
# Fails when a source file includes a header from a layer above its own. The layers run one way:
#   platform -> core -> assets -> field -> stages -> render -> app
# (a folder may include its own headers and those of any folder to its left).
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
    exit 1
fi
echo "layer order: ok"
