#!/usr/bin/env bash
# Installs the Debian packages the project builds, runs and tests with.
# Quick when everything is there: apt-get update runs only when something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config python3
  qt6-base-dev qt6-base-private-dev libwayland-dev libgl-dev libxcb1-dev libx11-dev
  libtinyxml-dev libmbedtls-dev libjpeg62-turbo-dev
  libavcodec-dev libavutil-dev libswscale-dev
  libcurl4-openssl-dev libxlsxwriter-dev libminizip-dev zlib1g-dev
  python3-openpyxl
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev lld llvm
  iproute2 tzdata fonts-dejavu-core fonts-noto-cjk fonts-crosextra-carlito fonts-liberation2
  xvfb x11-utils
  openbox xdotool wmctrl weston qt6-wayland
  desktop-file-utils dpkg-dev lintian
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq </dev/null
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
