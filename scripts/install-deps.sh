#!/usr/bin/env bash
# Installs the Debian packages the project needs that this machine lacks.
# Usage: scripts/install-deps.sh [extra-package...]
set -euo pipefail

packages=(
  g++ cmake make ninja-build pkg-config ccache
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri libsdl2-dev
  xvfb xauth x11-apps imagemagick
  zlib1g-dev libpng-dev libjpeg-dev libfreetype-dev fonts-dejavu-core fonts-motoya-l-cedar
  libopenal-dev libbullet-dev libgloox-dev libcurl4-openssl-dev libssl-dev prosody lua-unbound openssl
  libsndfile1-dev libavformat-dev libavcodec-dev libswscale-dev libavutil-dev xdg-utils
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
