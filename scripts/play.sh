#!/usr/bin/env bash
# Builds the game (installing packages and generating the assets when missing) and starts it.
# Arguments go to the game: --windowed or --fullscreen skip the start-up question, --replay FILE
# watches a recorded game.
set -euo pipefail
# The game runs in game/: a replay named from here is passed on by its full path.
args=()
for arg in "$@"; do
    if [ "${previous:-}" = "--replay" ]; then
        arg=$(realpath -- "$arg")
    fi
    args+=("$arg")
    previous=$arg
done
cd "$(dirname "$0")/.."
BUILD_FOR=play BUILD_TARGETS="veskaria assets" bash scripts/build.sh
cd game
exec ../build/veskaria "${args[@]}"
