#!/usr/bin/env bash
# The same play from two compilers: builds the headless driver with clang (Release) beside the GCC
# build, checks that every committed replay verifies with both drivers, and plays a set of scripted
# runs with both, comparing the state they trace every 600 passes and the state they end in.
# Usage: check-compilers.sh [GCC_BUILD_DIR [CLANG_BUILD_DIR]] (default build and build-clang).
# Fails at the first replay that does not verify or the first run whose states differ.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
gccDir=$(realpath -m "${1:-build}")
clangDir=$(realpath -m "${2:-build-clang}")
JOBS=${JOBS:-2}
bash scripts/install-deps.sh test # clang

if [ ! -f "$clangDir/build.ninja" ]; then
    CC=clang-14 CXX=clang++-14 cmake -S . -B "$clangDir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DVESKARIA_GENERATE_ASSETS=OFF -DVESKARIA_BENCH=OFF >/dev/null
fi
cmake --build "$clangDir" -j "$JOBS" --target veskaria-sim
cmake --build "$gccDir" -j "$JOBS" --target veskaria-sim
declare -A driver=([gcc]="$gccDir/veskaria-sim" [clang]="$clangDir/veskaria-sim")

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failed=0

# Each run plays in a folder of its own holding only the game's assets, so neither driver reads a
# config.txt or system.dat that the other (or a player) wrote.
freshFolder() {
    rm -rf "$1"
    mkdir -p "$1"
    for folder in media se music txt; do
        ln -s "$root/game/$folder" "$1/$folder"
    done
    cd "$1"
}

for replay in "$root"/tests/data/replays/*.vkr; do
    for compiler in gcc clang; do
        freshFolder "$out/play"
        printf "%s: " "$compiler"
        if ! "${driver[$compiler]}" --replay "$replay"; then
            echo "check-compilers: $(basename "$replay") does not verify with the $compiler driver" >&2
            failed=1
        fi
    done
done

# name | driver arguments (the input scripts are in tests/data/sim)
runs=(
    "main-game|--invulnerable --frames 60000 --input $root/tests/data/sim/main-game-weaving.txt"
    "stage2-mortal|--stage 2 --weapon 2 --seed 3 --invulnerable --frames 12000 --input $root/tests/data/sim/stage-mortal.txt"
    "stage3-mortal|--stage 3 --weapon 1 --seed 12345 --invulnerable --frames 12000 --input $root/tests/data/sim/stage-mortal.txt"
    "stage4-mortal|--stage 4 --weapon 3 --seed 7 --invulnerable --frames 15000 --input $root/tests/data/sim/stage-mortal.txt"
    "stage5-mortal|--stage 5 --weapon 2 --seed 99 --invulnerable --frames 15000 --input $root/tests/data/sim/stage-mortal.txt"
    "extra-mortal|--stage 6 --weapon 3 --seed 5 --invulnerable --frames 20000 --input $root/tests/data/sim/stage-mortal.txt"
)
for run in "${runs[@]}"; do
    name=${run%%|*}
    read -r -a args <<<"${run#*|}"
    for compiler in gcc clang; do
        freshFolder "$out/play"
        "${driver[$compiler]}" "${args[@]}" --trace "$out/$name.$compiler.trace" --trace-every 600 \
            --state "$out/$name.$compiler.json"
    done
    if cmp -s "$out/$name.gcc.trace" "$out/$name.clang.trace" && cmp -s "$out/$name.gcc.json" "$out/$name.clang.json"; then
        echo "$name: the same from both compilers ($(wc -l <"$out/$name.gcc.trace") states traced)"
    else
        cat "$out/$name.gcc.trace" "$out/$name.gcc.json" >"$out/gcc.all"
        cat "$out/$name.clang.trace" "$out/$name.clang.json" >"$out/clang.all"
        # The first state that differs, from a little before the first byte that does.
        first=$(cmp "$out/gcc.all" "$out/clang.all" 2>&1 || true)
        at=$(sed -n 's/.* byte \([0-9]*\), line.*/\1/p' <<<"$first")
        line=$(sed -n 's/.* line \([0-9]*\).*/\1/p' <<<"$first")
        at=${at:-1} line=${line:-1}
        before=$(head -n $((line - 1)) "$out/gcc.all" | wc -c)
        from=$((at - before > 120 ? at - before - 120 : 1))
        echo "check-compilers: $name plays differently with clang, first in state $line:" >&2
        for compiler in gcc clang; do
            printf '  %-6s %s\n' "$compiler" "$(sed -n "${line}p" "$out/$compiler.all" | cut -c"$from"-$((from + 400)))" >&2
        done
        failed=1
    fi
done

# A take-over: each driver plays on from the middle of the whole-game replay with the mortal script
# and records the attempt, and the other driver verifies it.
for pair in "gcc clang" "clang gcc"; do
    read -r recorder checker <<<"$pair"
    freshFolder "$out/play"
    "${driver[$recorder]}" --replay "$root/tests/data/replays/main-game.vkr" --seek 20000 --take-over \
        --input "$root/tests/data/sim/stage-mortal.txt" --frames 6000 --record "$out/take-over.vkr" >/dev/null
    printf "take-over recorded by %s, %s: " "$recorder" "$checker"
    if ! "${driver[$checker]}" --replay "$out/take-over.vkr"; then
        echo "check-compilers: a take-over recorded by the $recorder driver does not verify with the $checker driver" >&2
        failed=1
    fi
done
exit "$failed"
