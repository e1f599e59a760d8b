#!/usr/bin/env bash
# Installs the Debian packages a task needs, in sets that build on each other:
#   play     building the game and its generated assets, and playing it (scripts/play.sh)
#   package  play, and making the Debian package (scripts/package.sh)
#   test     package, and everything the tests, fuzz targets, benchmarks and checks use (the default;
#            scripts/test.sh)
# Usage: install-deps.sh [play|package|test]. Quiet and quick when everything is already there.
set -euo pipefail

PLAY=(
    build-essential cmake pkg-config ninja-build
    libsdl2-dev libepoxy-dev libgl1-mesa-dri libglx-mesa0
    libsdl2-ttf-dev libfreetype-dev libfontconfig-dev fonts-horai-umefont fonts-ipafont-mincho fonts-dejavu-core
    fonts-linuxlibertine
    libpng-dev zlib1g-dev
    libvorbis-dev libogg-dev
    libcairo2-dev libpango1.0-dev libfluidsynth-dev fluid-soundfont-gm
)
# cpack's computed dependencies: dpkg-shlibdeps (dpkg-dev) and file.
PACKAGE=(file dpkg-dev)
TEST=(
    ccache
    lintian # the package's check
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    xvfb xauth x11-utils xdotool imagemagick mesa-utils strace
    clang-14 libclang-rt-14-dev libfuzzer-14-dev clang-format-14
)

case "${1:-test}" in
play) PACKAGES=("${PLAY[@]}") ;;
package) PACKAGES=("${PLAY[@]}" "${PACKAGE[@]}") ;;
test) PACKAGES=("${PLAY[@]}" "${PACKAGE[@]}" "${TEST[@]}") ;;
*)
    echo "usage: $0 [play|package|test]" >&2
    exit 2
    ;;
esac

if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
    echo "install-deps: this needs Debian's dpkg and apt-get; install these by hand: ${PACKAGES[*]}" >&2
    exit 1
fi
missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
        echo "install-deps: not root and no sudo; as root, run: apt-get install ${missing[*]}" >&2
        exit 1
    fi
    SUDO=(sudo)
fi
echo "Installing: ${missing[*]}" >&2
# No questions asked, whatever the terminal (sudo would drop an exported variable).
apt=("${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get)
"${apt[@]}" update -qq
"${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
