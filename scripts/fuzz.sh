#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each for SECONDS (default 600)
# over its seed corpus, one after another. New inputs go to build-fuzz/fuzz/corpus-NAME/.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-600}
bash scripts/install-deps.sh
if [ ! -f build-fuzz/build.ninja ]; then
    CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DVESKARIA_FUZZ=ON \
        -DVESKARIA_GENERATE_ASSETS=OFF -DVESKARIA_BENCH=OFF -DFUZZ_SECONDS="$SECONDS_EACH" >/dev/null
else
    cmake -S . -B build-fuzz -DFUZZ_SECONDS="$SECONDS_EACH" >/dev/null
fi
cmake --build build-fuzz -j "${JOBS:-2}" --target $(cd fuzz && ls fuzz_*.cpp | sed 's/\.cpp$//')
(cd build-fuzz && ctest --output-on-failure -L fuzz)
