#!/usr/bin/env bash
# Random keys and Alt+Enter into the real game window for a while, restarting the game whenever it
# ends by its own menu. Fails on a crash, a sanitizer report, or a file written outside the game's
# folder: every file call of the game is traced with strace, except in a sanitized build, whose leak
# check cannot run under a tracer; there the game's home folder (an empty one of its own) must stay
# empty.
#
#   scripts/window-random-keys.sh BUILD_DIR [SECONDS]    (default 600; run from the source tree)
#
# Needs xdotool and strace; starts its own Xvfb unless a display is there already.
set -euo pipefail
build=$(realpath "${1:?usage: $0 BUILD_DIR [SECONDS]}")
seconds=${2:-600}
source=$(cd "$(dirname "$0")/.." && pwd)
for tool in xdotool strace; do
    if ! command -v $tool >/dev/null; then
        echo "window-random-keys: $tool is not installed (scripts/install-deps.sh installs it)" >&2
        exit 1
    fi
done
if [ -z "${VESKARIA_RANDOM_KEYS_INNER:-}" ]; then
    export VESKARIA_RANDOM_KEYS_INNER=1
    exec "$source/scripts/with-xvfb.sh" "$0" "$@"
fi

work=$(mktemp -d /tmp/veskaria-keys.XXXXXX)
game="$work/game"
mkdir -p "$game" "$work/home"
for folder in media se music txt; do
    ln -s "$source/game/$folder" "$game/$folder"
done
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" XDG_CONFIG_HOME="$work/home/.config"
export XDG_CACHE_HOME="$work/home/.cache"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}" UBSAN_OPTIONS="print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$source/scripts/lsan-system.supp:print_suppressions=0"

trace=(strace -f -qq -o /dev/null -e trace=none)
if grep -q __asan_init "$build/veskaria"; then
    trace=()
fi

keys=(Up Down Left Right Up Down z z z x c Shift_L Escape Return Tab F12 space q w a s d alt+Return)
end=$((SECONDS + seconds))
runs=0 menuExits=0 failures=0 sent=0
while [ $SECONDS -lt $end ]; do
    runs=$((runs + 1))
    log="$work/run$runs"
    if [ ${#trace[@]} -gt 0 ]; then
        trace=(strace -f -qq -o "$log.strace"
            -e trace=open,openat,creat,mkdir,mkdirat,rename,renameat,renameat2,unlink,unlinkat,link,symlink,truncate)
    fi
    (cd "$game" && exec "${trace[@]}" "$build/veskaria" --windowed 2>"$log.err" >/dev/null) &
    pid=$!
    window=""
    for _ in $(seq 200); do
        window=$(xdotool search --name '^Veskaria' 2>/dev/null | head -1 || true)
        [ -n "$window" ] || ! kill -0 $pid 2>/dev/null && break
        sleep 0.1
    done
    while kill -0 $pid 2>/dev/null && [ $SECONDS -lt $end ]; do
        key=${keys[RANDOM % ${#keys[@]}]}
        hold=$(((RANDOM % 20) * 20))
        xdotool windowfocus "$window" keydown "$key" sleep "0.$(printf %03d $hold)" keyup "$key" \
            >/dev/null 2>&1 || true
        sent=$((sent + 1))
    done
    status=0
    if kill -0 $pid 2>/dev/null; then
        # Under strace, $pid is the tracer: the game is its child, and the tracer follows it out.
        pkill -TERM -P $pid 2>/dev/null || true
        kill -TERM $pid 2>/dev/null || true
        wait $pid || true
    else
        wait $pid || status=$?
        if [ $status -eq 0 ]; then
            menuExits=$((menuExits + 1))
        fi
    fi
    if [ $status -ne 0 ] || grep -qE 'Sanitizer|runtime error:' "$log.err"; then
        failures=$((failures + 1))
        echo "run $runs: exit $status" >&2
        grep -E -A30 'Sanitizer|runtime error:' "$log.err" >&2 || tail -20 "$log.err" >&2
    fi
done

# Every file the game opened for writing, made, renamed or removed, by its absolute name.
outside=$(grep -hE 'O_WRONLY|O_RDWR|O_CREAT|mkdir|rename|unlink|link\(|symlink|truncate|creat\(' \
    "$work"/run*.strace 2>/dev/null | grep -v '= -1' |
    grep -oE '"[^"]*"' | tr -d '"' | while read -r path; do
    case "$path" in
    /*) ;;
    *) path="$game/$path" ;;
    esac
    case "$path" in
    "$game"/* | /dev/* | /proc/*) ;;
    *) echo "$path" ;;
    esac
done | sort -u || true)
if [ ${#trace[@]} -eq 0 ]; then
    outside=$(find "$work/home" -mindepth 1 -type f)
fi
# The GL driver keeps compiled shaders in the cache folder the desktop names for it: the driver's
# file, not the game's, counted apart.
driverCache=$(echo "$outside" | grep -c "^$XDG_CACHE_HOME/mesa_shader_cache/" || true)
outside=$(echo "$outside" | grep -v -x -e "$XDG_CACHE_HOME" -e "$XDG_CACHE_HOME/mesa_shader_cache.*" -e '' || true)
shots=$(find "$game/screenshots" -type f 2>/dev/null | wc -l)
echo "random keys: $((seconds / 60)) min, $runs game starts ($menuExits ended by the game's own menu)," \
    "$sent key presses, $shots screenshots kept, $failures failed runs" \
    "($([ ${#trace[@]} -gt 0 ] && echo "file calls traced" || echo "sanitized: home folder watched"));" \
    "$driverCache files in the GL driver's shader cache"
if [ -n "$outside" ]; then
    echo "written outside the game's folder:"
    echo "$outside"
fi
if [ $failures -ne 0 ] || [ -n "$outside" ]; then
    echo "logs kept in $work" >&2
    exit 1
fi
rm -rf "$work"
