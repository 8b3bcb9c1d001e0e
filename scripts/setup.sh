#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
#
#   scripts/setup.sh [PROFILE...]
#
# Installs from Debian's packages what building needs, and with profiles
# what more that work needs, all in one apt transaction:
#
#   capture   a private X server and the window capture
#   bench     the benchmarks
#   test      everything this machine's tests and the tree's checks use
#   cross     for every other Linux target: cross compilers, the targets'
#             SDL2 and GoogleTest from Debian's multiarch packages where it
#             has them, GoogleTest's sources and qemu-user
#   TRIPLET   the same for that one target
#   roots     mmdebstrap, which makes roots of other Debian releases, and
#             autopkgtest and piuparts, which check packages in them
#   windows   mingw-w64, GoogleTest's sources, Wine, zip and NSIS, what
#             reads the program's manifest, and mmdebstrap for Debian 13's
#             Wine
#   web       Emscripten, GoogleTest's sources and zip
#   browser   Chromium, Firefox, WebKitGTK's MiniBrowser and its WebDriver,
#             a private X server, and node
#   node      Node and npm, for what package-lock.json pins
#   release   what the Debian packages (in a root: mmdebstrap), the SBOM,
#             the signed apt repository and the Windows files' signatures
#             are made with,
#             and unzip and 7-Zip, which the release test reads them with
#
# Nothing is fetched when everything is already there.
set -euo pipefail
shopt -s inherit_errexit
source "$(dirname "$0")/lib/build.sh"

packages=(cmake g++ make libsdl2-dev x11-utils)
need_arch=()
capture=(xvfb xauth libgl1-mesa-dri libx11-dev imagemagick)

# cross_target TRIPLET: what building for and running on TRIPLET needs.
cross_target() {
  local arch
  packages+=(qemu-user googletest dpkg-dev "g++-$1")
  arch=$(debian_arch "$1")
  if [ -n "$arch" ]; then
    packages+=("libsdl2-dev:$arch" "libgtest-dev:$arch")
    dpkg --print-foreign-architectures | grep -qx "$arch" || need_arch+=("$arch")
  fi
}

# want_node: Node and npm; the machine's own will do.
want_node() {
  command -v npm >/dev/null || packages+=(nodejs npm)
}

for profile in "$@"; do
  case "$profile" in
    capture) packages+=("${capture[@]}") ;;
    bench) packages+=(libbenchmark-dev) ;;
    test) packages+=("${capture[@]}" libbenchmark-dev libgtest-dev clang valgrind
      desktop-file-utils appstream dpkg-dev file lintian devscripts man-db reuse icoutils
      weston libdecor-0-plugin-1-cairo xdotool clang-format clang-tidy shellcheck jq git)
      # ESLint, from package-lock.json.
      want_node ;;
    cross)
      for triplet in "${cross_targets[@]}"; do cross_target "$triplet"; done ;;
    *-linux-gnu*) cross_target "$profile" ;;
    web) packages+=(emscripten googletest zip patch) ;;
    browser) packages+=(chromium firefox-esr webkit2gtk-driver "${capture[@]}")
      # Node and npm drive them.
      want_node ;;
    node) want_node ;;
    roots) packages+=(mmdebstrap autopkgtest piuparts) ;;
    release) packages+=(dpkg-dev mmdebstrap file unzip jq gnupg apt-utils python3 openssl osslsigncode 7zip) ;;
    windows) packages+=(g++-mingw-w64-x86-64-posix googletest dpkg-dev wine wine64 zip nsis
      libxml2-utils mmdebstrap) ;;
    *) echo "setup.sh: unknown profile $profile" >&2; exit 2 ;;
  esac
done

sudo=
[ "$(id -u)" -eq 0 ] || sudo=sudo
for arch in "${need_arch[@]}"; do
  $sudo dpkg --add-architecture "$arch"
done

missing=()
for p in $(printf '%s\n' "${packages[@]}" | sort -u); do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
