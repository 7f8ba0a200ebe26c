#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a fresh root (as dpkg -x does) and checks
# what it holds: the program answers --version and --help from there without a display,
# the desktop entry passes desktop-file-validate, the icon and the manual are there, and
# the dependencies were computed from the binaries.
set -euo pipefail
build="${1:?build folder}"
cmake --build "$build" --target package >/dev/null
deb="$(ls -t "$build"/vocalvenda_*_amd64.deb | head -1)"
root="$(mktemp -d /tmp/vv-deb.XXXXXX)"
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
fail() { echo "package_check: $*" >&2; exit 1; }
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/vocalvenda" --version | grep -q '^vocalvenda [0-9]' \
  || fail "--version from the unpacked package"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/vocalvenda" --help | grep -q -- '--init-demo' \
  || fail "--help from the unpacked package"
desktop-file-validate "$root/usr/share/applications/vocalvenda.desktop" || fail "desktop entry"
for f in usr/share/icons/hicolor/scalable/apps/vocalvenda.svg usr/share/icons/hicolor/48x48/apps/vocalvenda.png \
         usr/share/icons/hicolor/256x256/apps/vocalvenda.png usr/share/man/man1/vocalvenda.1.gz; do
  [ -s "$root/$f" ] || fail "missing $f"
done
depends="$(dpkg-deb -f "$deb" Depends)"
for lib in libqt6widgets6 libsqlite3 libpq5 libsodium23 libcups2; do
  echo "$depends" | grep -q "$lib" || fail "Depends lacks $lib: $depends"
done
echo "package_check: $(basename "$deb") ($(du -h "$deb" | cut -f1)), Depends: $depends"
