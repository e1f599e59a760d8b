#!/usr/bin/env bash
# Builds the game (installing packages and generating the assets when missing) and starts it.
# Arguments go to the game: --windowed or --fullscreen skip the start-up question.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_TARGETS="veskaria assets" bash scripts/build.sh
cd game
exec ../build/veskaria "$@"
