#!/usr/bin/env bash
# Builds the Debian package from the normal build (only what the package holds: the game, its
# generated assets and the packaging files) and prints where the .deb is.
# Install it with: sudo apt-get install ./build/veskaria_<version>_amd64.deb
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
BUILD_FOR=package BUILD_TARGETS="veskaria assets packaging_files" bash scripts/build.sh
# cpack lays out the install tree itself; a package left from an earlier version would be confusing.
rm -f "$BUILD_DIR"/veskaria_*.deb
# Whatever the caller's environment: the archive library names files (media/EX雲.png) only under a
# UTF-8 locale, and the folders cpack makes for the package's tree take their mode from the umask
# (a private umask would ship /usr/games as 0700).
(
    umask 022
    cd "$BUILD_DIR" && LC_ALL=C.UTF-8 cpack -G DEB >/dev/null
)
deb=$(ls "$BUILD_DIR"/veskaria_*.deb)
echo "$(realpath "$deb")"
