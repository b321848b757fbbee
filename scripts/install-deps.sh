#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running, testing and packaging Kez need, and
# only those that are missing. Uses sudo when not run as root, and says so.
set -euo pipefail

packages=(
  cmake ninja-build clang libclang-rt-14-dev lld g++ make pkg-config
  debhelper dpkg-dev lintian desktop-file-utils appstream man-db
  libgtest-dev libgmock-dev libbenchmark-dev
  python3 attr
  libx11-dev libxext-dev libxfixes-dev libxrandr-dev libfreetype-dev libfontconfig-dev libpng-dev fonts-dejavu-core
  fonts-urw-base35
  xvfb xdotool x11-utils x11-xserver-utils xclip imagemagick openbox wmctrl xcompmgr
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  run=()
else
  echo "install-deps: not root, using sudo for apt-get"
  run=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${run[@]}" apt-get update -q
"${run[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
