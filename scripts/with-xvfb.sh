#!/usr/bin/env bash
# Runs a command on a display: the current one when there is one, else a private Xvfb server.
# On the private server there is usually no sound card either: SDL's dummy audio driver then runs
# the real mixer callback without a device (unless SDL_AUDIODRIVER says otherwise).
set -euo pipefail
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    exec "$@"
fi
if ! command -v xvfb-run >/dev/null || ! command -v xauth >/dev/null; then
    echo "with-xvfb: no display${DISPLAY:+ at $DISPLAY}, and no Xvfb to make one" \
        "(scripts/install-deps.sh installs xvfb and xauth)" >&2
    exit 1
fi
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
exec xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX" "$@"
