#!/usr/bin/env bash
# Installs the Debian 12 packages VANDU needs to build, run and test.
set -euo pipefail
packages=(
  cmake g++ pkg-config clang libclang-rt-14-dev ccache
  libgtest-dev libbenchmark-dev
  openjdk-17-jdk-headless
  libode-dev
  libogre-1.12-dev ogre-1.12-tools
  libwxgtk3.2-dev libgtk-3-dev
  xvfb xauth libgl1-mesa-dri mesa-utils fonts-dejavu-core imagemagick xdotool
  poppler-utils
  parallel librsvg2-bin
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
