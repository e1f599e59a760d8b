#!/usr/bin/env bash
# Configures and builds into build/ (or $BUILD_DIR); extra arguments go to cmake's configure step.
# $BUILD_TARGETS, when set, limits the build to those targets (play.sh builds only what playing needs).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
bash scripts/install-deps.sh
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    cmake -S . -B "$BUILD_DIR" -G Ninja "$@" >/dev/null
fi
# shellcheck disable=SC2086
cmake --build "$BUILD_DIR" -j "${JOBS:-2}" ${BUILD_TARGETS:+--target $BUILD_TARGETS}
