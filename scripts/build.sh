#!/usr/bin/env bash
# Configures and builds into build/ (or $BUILD_DIR); extra arguments go to cmake's configure step.
# $BUILD_TARGETS, when set, limits the build to those targets (play.sh builds only what playing needs).
# $BUILD_FOR says what the build is for, and so which packages scripts/install-deps.sh installs:
# play or package (a new build folder then leaves the tests and benchmarks out) or test (everything,
# the default).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
BUILD_FOR=${BUILD_FOR:-test}
bash scripts/install-deps.sh "$BUILD_FOR"
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    if [ "$BUILD_FOR" != test ]; then
        set -- -DVESKARIA_TESTS=OFF -DVESKARIA_BENCH=OFF "$@"
    fi
    cmake -S . -B "$BUILD_DIR" -G Ninja "$@" >/dev/null
fi
# shellcheck disable=SC2086
cmake --build "$BUILD_DIR" -j "${JOBS:-2}" ${BUILD_TARGETS:+--target $BUILD_TARGETS}
