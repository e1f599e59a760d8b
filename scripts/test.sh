#!/usr/bin/env bash
# Builds everything and runs every test: the normal build (which also generates the assets),
# the same tests under AddressSanitizer and UndefinedBehaviorSanitizer, a short run of each fuzz
# target over its seed corpus, and the same play from a clang-built driver as from the GCC one; the
# Debian package is built from the normal build and checked.
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=${JOBS:-2}

# A build folder the play command made holds the game alone: the tests and benchmarks are turned on.
if grep -qE '^VESKARIA_(TESTS|BENCH):BOOL=OFF$' build/CMakeCache.txt 2>/dev/null; then
    bash scripts/install-deps.sh test
    cmake -S . -B build -DVESKARIA_TESTS=ON -DVESKARIA_BENCH=ON >/dev/null
fi
bash scripts/build.sh
echo "== source rules"
bash scripts/check-layers.sh
bash scripts/check-format.sh
echo "== tests"
(cd build && ctest --output-on-failure -j "$JOBS")

echo "== the Debian package, built and checked in a bare environment"
# As a fresh machine, a CI runner or sudo would run it: no locale, no terminal, no display, no user
# name, and a private umask. A step that leans on any of them fails here on every machine.
env -i PATH="$PATH" ${HOME:+HOME="$HOME"} bash -c 'umask 077 && exec bash scripts/check-package.sh'

echo "== tests under the sanitizers"
if [ ! -f build-asan/build.ninja ]; then
    cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVESKARIA_SANITIZE=ON \
        -DVESKARIA_GENERATE_ASSETS=OFF -DVESKARIA_BENCH=OFF >/dev/null
fi
cmake --build build-asan -j "$JOBS"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure -j "$JOBS" -LE sdl)

echo "== fuzz targets, briefly"
if [ ! -f build-fuzz/build.ninja ]; then
    CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DVESKARIA_FUZZ=ON \
        -DVESKARIA_GENERATE_ASSETS=OFF -DVESKARIA_BENCH=OFF -DFUZZ_SECONDS=15 >/dev/null
fi
cmake --build build-fuzz -j "$JOBS" --target $(cd fuzz && ls fuzz_*.cpp | sed 's/\.cpp$//')
(cd build-fuzz && ctest --output-on-failure -j "$JOBS" -L fuzz)

echo "== the same play from clang"
bash scripts/check-compilers.sh build build-clang
