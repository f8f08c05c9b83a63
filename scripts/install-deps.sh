#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, test and play.
# Idempotent: only missing packages are installed, and the package lists are
# refreshed only when something is missing. Uses sudo when not run as root.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config make
  libbullet-dev
  libsdl2-dev libepoxy-dev libgl1-mesa-dri
  libglm-dev
  libstb-dev fonts-wqy-microhei fonts-dejavu-core libfreetype-dev
  libopenal-dev
  nlohmann-json3-dev
  libsqlite3-dev
  libzip-dev
  libimgui-dev
  libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libx11-dev
  python3
  glslang-tools
  clang-14 libfuzzer-14-dev
  clang-format
  ffmpeg
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#packages[@]} packages present"
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
