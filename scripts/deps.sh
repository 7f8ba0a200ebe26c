#!/usr/bin/env bash
# Installs what the build, the program and the tests need, only when missing.
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache lld
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql libgl-dev
  libsqlite3-dev libpq-dev libsodium-dev libx11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  postgresql
  firebird3.0-server firebird3.0-utils libqt6sql6-ibase
  xvfb xauth fonts-liberation cups-client
  cups libcups2-dev poppler-utils
  librsvg2-bin desktop-file-utils dpkg-dev
  pxlib1 pxlib-dev
  qt6-webengine-dev
  libxlsxwriter-dev
)
missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
