#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a fresh root (as dpkg -x does) and checks
# what it holds: the program answers --version and --help from there without a display,
# the desktop entry passes desktop-file-validate, the icon and the manual are there, and
# the dependencies were computed from the binaries. Then the installed program makes a demo
# installation and runs the screenshot tour from there, under a virtual X server (Xvfb)
# or, where one cannot start, on Qt's offscreen platform; every window's picture must be
# there and be a PNG image.
set -euo pipefail
build="${1:?build folder}"
cmake --build "$build" --target package >/dev/null
deb="$(ls -t "$build"/vocalvenda_*_amd64.deb | head -1)"
root="$(mktemp -d /tmp/vv-deb.XXXXXX)"
work="$(mktemp -d /tmp/vv-deb-run.XXXXXX)"
trap 'rm -rf "$root" "$work"' EXIT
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

# The CNPJ consult's embedded browser (Chromium) refuses to run as root inside its sandbox.
if [ "$(id -u)" -eq 0 ] && [[ "${QTWEBENGINE_CHROMIUM_FLAGS:-}" != *--no-sandbox* ]]; then
  export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:-} --no-sandbox"
fi
# The installed program starts: demo installation, then the tour.
bin="$root/usr/bin/vocalvenda"
env -u DISPLAY -u WAYLAND_DISPLAY "$bin" --init-demo "$work/home" >/dev/null || fail "--init-demo from the unpacked package"
tour() {
  if command -v xvfb-run >/dev/null && xvfb-run -a -s "-screen 0 1280x1024x24" true 2>/dev/null; then
    platform="Xvfb"
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM xvfb-run -a -s "-screen 0 1280x1024x24" \
      "$bin" --home "$work/home" --tour "$work/tour"
  else
    platform="offscreen"
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "$bin" --home "$work/home" --tour "$work/tour"
  fi
}
tour >"$work/tour.log" 2>&1 || { cat "$work/tour.log" >&2; fail "the tour from the unpacked package ($platform)"; }
for w in TfoPrimeiroUso TfoMenuEmpresa TMenuFilial TfoMenuVocalis TFoCadastroCliFor TFoCadContatoCliente \
         TfoPesquisaCliFor TFoConsDupliCliFor TfoInfCadastrais TfoTipoImpr TfoRelPorVendedor TFoCadEquipamento; do
  [ -s "$work/tour/$w.png" ] || fail "the tour made no picture of $w ($platform)"
done
pictures=0
for f in "$work"/tour/*.png; do
  [ "$(head -c 8 "$f" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "not a PNG image: $f"
  pictures=$((pictures + 1))
done
echo "package_check: the tour ran from the installed program ($platform): $pictures pictures"
echo "package_check: $(basename "$deb") ($(du -h "$deb" | cut -f1)), Depends: $depends"
