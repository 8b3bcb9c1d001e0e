#!/usr/bin/env bash
# Installs what building (and, with "test", testing) needs from Debian's
# packages. Nothing is fetched when everything is already there.
set -euo pipefail

packages=(cmake g++ make libsdl2-dev libbenchmark-dev)
if [ "${1:-}" = test ]; then
  packages+=(libgtest-dev clang xvfb xauth libgl1-mesa-dri libx11-dev imagemagick valgrind)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=
[ "$(id -u)" -eq 0 ] || sudo=sudo
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
