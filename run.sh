#!/usr/bin/env bash
# Sets up everything and starts the program on the demo installation.
# With no display (or with --tour) it runs the screenshot tour under a virtual X server.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
scripts/build.sh --target vocalvenda
BUILD_DIR="${VV_BUILD_DIR:-build}"
BIN="$BUILD_DIR/app/vocalvenda"
HOME_DIR="${VOCALVENDA_HOME:-$PWD/.vv-home}"
if [ ! -f "$HOME_DIR/.demo-ready" ]; then
  echo "Creating the demo installation in $HOME_DIR"
  "$BIN" --home "$HOME_DIR" --init-demo "$HOME_DIR"
  touch "$HOME_DIR/.demo-ready"
fi
# The CNPJ consult's embedded browser (Chromium) refuses to run as root inside its sandbox.
if [ "$(id -u)" -eq 0 ] && [[ "${QTWEBENGINE_CHROMIUM_FLAGS:-}" != *--no-sandbox* ]]; then
  export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:-} --no-sandbox"
fi
tour=0
if [ "${1:-}" = "--tour" ]; then tour=1; shift; fi
if [ $tour -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: running the screenshot tour instead."
  tour=1
fi
if [ $tour -eq 1 ]; then
  OUT="${VV_TOUR_DIR:-$PWD/tour-out}"
  mkdir -p "$OUT"
  echo "Screenshots go to $OUT"
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$BIN" --home "$HOME_DIR" --tour "$OUT" "$@"
fi
exec "$BIN" --home "$HOME_DIR" "$@"
