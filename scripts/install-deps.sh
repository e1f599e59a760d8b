#!/usr/bin/env bash
# Installs the Debian packages the build, the asset generator and the tests need.
# Quiet and quick when everything is already there.
set -euo pipefail

PACKAGES=(
    build-essential cmake pkg-config ninja-build
    libsdl2-dev libepoxy-dev libgl1-mesa-dri libglx-mesa0 mesa-utils
    libsdl2-ttf-dev libfreetype-dev libfontconfig-dev fonts-horai-umefont fonts-ipafont-mincho fonts-dejavu-core
    fonts-linuxlibertine
    libpng-dev zlib1g-dev
    libvorbis-dev libogg-dev
    libcairo2-dev libpango1.0-dev libfluidsynth-dev fluid-soundfont-gm
    ccache
    file dpkg-dev lintian # the package: cpack's computed dependencies (file, dpkg-shlibdeps) and its check
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    xvfb xauth x11-utils xdotool imagemagick
    clang-14 libclang-rt-14-dev libfuzzer-14-dev clang-format-14
)

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
