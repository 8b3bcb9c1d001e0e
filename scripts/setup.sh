#!/usr/bin/env bash
# Installs from Debian's packages what building needs, and with a profile
# what more that work needs: "capture" (a private X server and the window
# capture), "bench" (the benchmarks) or "test" (everything the tests use).
# Nothing is fetched when everything is already there.
set -euo pipefail

packages=(cmake g++ make libsdl2-dev)
capture=(xvfb xauth libgl1-mesa-dri libx11-dev imagemagick)
case "${1:-}" in
  "") ;;
  capture) packages+=("${capture[@]}") ;;
  bench) packages+=(libbenchmark-dev) ;;
  test) packages+=("${capture[@]}" libbenchmark-dev libgtest-dev clang valgrind
    desktop-file-utils appstream dpkg-dev file) ;;
  *) echo "setup.sh: unknown profile $1" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=
[ "$(id -u)" -eq 0 ] || sudo=sudo
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
