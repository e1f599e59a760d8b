#!/usr/bin/env bash
# Builds the Debian package from the normal build (only what the package holds: the game, its
# generated assets and the packaging files) and prints where the .deb is.
# Install it with: sudo apt-get install ./build/veskaria_<version>_amd64.deb
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
BUILD_TARGETS="veskaria assets packaging_files" bash scripts/build.sh
# cpack lays out the install tree itself; a package left from an earlier version would be confusing.
rm -f "$BUILD_DIR"/veskaria_*.deb
(cd "$BUILD_DIR" && cpack -G DEB >/dev/null)
deb=$(ls "$BUILD_DIR"/veskaria_*.deb)
echo "$(realpath "$deb")"
