#!/usr/bin/env bash
# Fails when files of app/ call one another in a circle: a.cpp calls into b.cpp, which calls back
# into a.cpp, directly or through others. Neither can then be read, changed or tested without the
# other. Read from the compiled objects (a function one of them defines that another calls), so a
# call counts whichever header declares it; shared state (gameState and the like) is not a call.
# Usage: check-app-circles.sh OBJECT... (the objects of app/'s files; any others are left out)
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A circle still being taken apart, left out as one call direction "caller callee". None now.
known=()

objects=()
for arg in "$@"; do # CTest hands a target's objects over as one list, split by ';'
    IFS=';' read -ra parts <<<"$arg"
    objects+=("${parts[@]}")
done
for o in "${objects[@]}"; do
    case "$o" in */app/*.o) ;; *) continue ;; esac
    file=$(basename "$o")
    file=${file%%.*}
    nm --defined-only "$o" | awk -v f="$file" '$2 == "T" { print $3, f }' >>"$work/defined"
    nm --undefined-only "$o" | awk -v f="$file" '{ print $2, f }' >>"$work/called"
done
if [ ! -s "$work/defined" ]; then
    echo "check-app-circles: no compiled file of app/ among the objects given" >&2
    exit 2
fi
awk 'NR == FNR { owner[$1] = $2; next } ($1 in owner) && owner[$1] != $2 { print $2, owner[$1] }' \
    "$work/defined" "$work/called" | sort -u >"$work/calls"
for pair in "${known[@]}"; do
    grep -vxF "$pair" "$work/calls" >"$work/kept" || true
    mv "$work/kept" "$work/calls"
done

if tsort "$work/calls" >/dev/null 2>"$work/loops"; then
    echo "app/ calls: no circles"
    exit 0
fi
# tsort names each circle's files, one a line, after "input contains a loop:".
awk '/input contains a loop/ { if (files) print files; files = ""; next }
     { sub(/^tsort: /, ""); files = files (files ? " " : "") $0 }
     END { if (files) print files }' "$work/loops" | while read -r files; do
    echo "call circle in app/: $files" >&2
    for a in $files; do
        for b in $files; do
            grep -qxF "$a $b" "$work/calls" && echo "  $a.cpp calls into $b.cpp" >&2
        done
    done
done
echo "app/ files must call one way: move what both need below them, or have the lower one told" >&2
exit 1
