#!/usr/bin/env bash
# Installs every Debian package Zentak needs to build, run and test.
# Idempotent; run as root (or through sudo) on Debian 12. Needs no display.
set -euo pipefail

packages=(
  # build
  cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libx11-dev libxext-dev libxtst-dev libxfixes-dev
  # running on a desktop and on a virtual one
  xvfb openbox x11-utils x11-apps xterm fonts-ipafont-gothic
  # desktop tests: pointer, clipboard, printing
  xdotool xclip cups printer-driver-cups-pdf poppler-utils
  # independent readers and peers for tests and benchmarks
  imagemagick python3-pil pngquant scrot
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update
"${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
