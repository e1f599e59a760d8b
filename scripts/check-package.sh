#!/usr/bin/env bash
# Builds the Debian package and checks it the way a player's machine would take it: its files, its
# computed dependencies, lintian's verdict, and the installed program starting from an unpacked root.
# Fails on the first problem, saying which.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh test # lintian
deb=$(bash scripts/package.sh | tail -n 1)
fail() {
    echo "package check: $*" >&2
    exit 1
}
[ -f "$deb" ] || fail "no package was made"
echo "package: $deb"

listing=$(dpkg-deb --contents "$deb")
contents=$(awk '{print $NF}' <<<"$listing")
# Readable by every user, written by root alone, whatever the umask of whoever built it.
odd=$(awk '$2 != "root/root" ||
    ($1 != "drwxr-xr-x" && $1 != "-rw-r--r--" && $1 != "-rwxr-xr-x" && $1 != "lrwxrwxrwx")' <<<"$listing")
[ -z "$odd" ] || fail "files with the wrong owner or mode: $odd"
for wanted in \
    ./usr/games/veskaria \
    ./usr/share/games/veskaria/media/ \
    ./usr/share/games/veskaria/se/ \
    ./usr/share/games/veskaria/music/ \
    ./usr/share/games/veskaria/txt/ \
    ./usr/share/applications/org.veskaria.Veskaria.desktop \
    ./usr/share/metainfo/org.veskaria.Veskaria.metainfo.xml \
    ./usr/share/icons/hicolor/ \
    ./usr/share/man/man6/veskaria.6.gz \
    ./usr/share/doc/veskaria/copyright; do
    grep -qxF -- "$wanted" <<<"$contents" || fail "$wanted is missing from the package"
done
count() { grep -c -- "$1" <<<"$contents" || true; }
[ "$(count '^./usr/share/games/veskaria/music/.*\.ogg$')" -gt 0 ] || fail "no music in the package"
[ "$(count '^./usr/share/games/veskaria/media/.*\.png$')" -gt 0 ] || fail "no pictures in the package"
[ "$(count '^./usr/share/icons/hicolor/.*/veskaria\.png$')" -gt 0 ] || fail "no icon in the package"

# dpkg-shlibdeps computes the libraries' packages; the hand-written part only adds the fonts and GL.
depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
for lib in libsdl2 libc6 libpng libvorbisfile fonts-horai-umefont; do
    grep -q "$lib" <<<"$depends" || fail "Depends does not name $lib (were the library dependencies computed?)"
done

# Errors fail the check; warnings are printed for whoever reads the log.
lintian_out=$(lintian --tag-display-limit 0 "$deb" 2>&1 || true)
[ -n "$lintian_out" ] && echo "$lintian_out"
if grep -q '^E: ' <<<"$lintian_out"; then
    fail "lintian reports errors"
fi

# The program as installed: unpacked into a throwaway root, it must find its own place and start.
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
version=$("$root/usr/games/veskaria" --version) || fail "the installed program does not start"
echo "installed program: $version"
grep -q "$(dpkg-deb --field "$deb" Version)" <<<"$version" || fail "the program's version differs from the package's"
if [ "$(id -u)" -eq 0 ]; then
    dpkg --dry-run -i "$deb" >/dev/null || fail "dpkg would not install the package"
fi
echo "package check: passed"
