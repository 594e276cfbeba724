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
  libopenal-dev libbullet-dev libgloox-dev libcurl4-openssl-dev libssl-dev prosody openssl
  libsndfile1-dev libavformat-dev libavcodec-dev libswscale-dev libavutil-dev xdg-utils
  "$@"
)

# A stamp per package list, in the build folder, says these were all installed
# after the package database last changed: a start with nothing to install
# then asks dpkg nothing.
stamp_dir=$(cd "$(dirname "$0")/.." && pwd)/build/.installed-packages
stamp=$stamp_dir/$(printf '%s\n' "${packages[@]}" | md5sum | cut -c1-16)
if [ -f "$stamp" ] && [ "$stamp" -nt /var/lib/dpkg/status ]; then
  exit 0
fi

# One query for every package.
declare -A installed
while read -r name; do
  installed[$name]=1
done < <(dpkg-query -W -f='${Status} ${Package}\n' "${packages[@]}" 2>/dev/null | sed -n 's/^install ok installed //p')
missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
mkdir -p "$stamp_dir"
touch "$stamp"
