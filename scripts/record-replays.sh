#!/usr/bin/env bash
# Records the replays the test suite plays back (tests/data/replays/) with the headless driver's
# scripted input. Run it after a deliberate change to how the game plays, and say in the commit why
# the old recordings no longer hold. Usage: scripts/record-replays.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build}
sim=$root/$build/veskaria-sim
out=$root/tests/data/replays
[ -x "$sim" ] || { echo "record-replays: build veskaria-sim first ($sim)" >&2; exit 1; }
[ -d game/media ] || { echo "record-replays: generate the assets first (game/)" >&2; exit 1; }

# A folder of its own: the assets linked in, and no config.txt or system.dat of the developer's.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for folder in media se music txt; do ln -s "$root/game/$folder" "$work/$folder"; done
cd "$work"

record() { # name, script, passes, extra driver arguments
    printf '%b' "$2" >input.txt
    rm -f config.txt system.dat
    "$sim" --input input.txt --frames "$3" --record "$out/$1.vkr" "${@:4}" >/dev/null
    "$sim" --replay "$out/$1.vkr"
}
mkdir -p "$out"

# From the title: Z at pass 5 opens the weapon select, an arrow turns it, Z at 80 confirms; the
# witch then shoots until the run ends, just after stage 2 begins. She cannot be hit except over
# `mortal` passes, so the recordings hold deaths, a pause and magic attacks without ending early.
record stage1-wing '5 z\n80 z\n90-100000 z\n' 8800 --invulnerable
record stage1-obr '5 z\n20 left\n80 z\n90-100000 z\n1500-2600 mortal\n' 8800 --invulnerable
record stage1-star '5 z\n20 right\n80 z\n90-100000 z\n2000 esc\n2040 z\n3000-3010 c\n6000-6010 c\n' 8800 --invulnerable
# The whole main game and the extra stage, the witch untouchable.
record main-game '5 z\n20 right\n80 z\n90-100000 z\n' 47000 --invulnerable
record extra-stage '1-100000 z\n' 40000 --invulnerable --stage 6 --weapon 3
ls -l "$out"
