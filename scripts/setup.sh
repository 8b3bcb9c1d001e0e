#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
#
#   scripts/setup.sh [--check] [PROFILE...]
#
# Installs from Debian's packages what building needs, and with profiles
# what more that work needs, all in one apt transaction
# (scripts/lib/setup.sh lists them):
#
#   capture   a private X server and the window capture
#   bench     the benchmarks
#   test      everything this machine's tests and the tree's checks use
#   cross     for every other Linux target: cross compilers, the targets'
#             SDL2 and GoogleTest from Debian's multiarch packages where it
#             has them, GoogleTest's sources and qemu-user
#   TRIPLET   the same for that one target
#   platforms each platform's own profile (cmake/Platforms.cmake)
#   qemu      qemu-user alone, for a platform whose Debian package is all
#             that is checked (cmake/Platforms.cmake)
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
# CMake comes first, alone, where it is missing: it reads the platforms'
# table. Nothing is fetched when everything is already there. With --check, and
# always in a stage of the test command, which sets up once before CTest
# starts, it installs nothing: what is missing fails, and the command that
# installs it is named.
set -euo pipefail
shopt -s inherit_errexit
source "$(dirname "$0")/lib/setup.sh"

check=
[ "${1:-}" != --check ] || { check=yes; shift; }
if [ -n "$check" ] || [ -n "${NEWTON_STAGE:-}" ]; then
  setup_check "$@"
  exit 0
fi
sudo=
[ "$(id -u)" -eq 0 ] || sudo=sudo
updated=
# CMake first, alone, where it is missing: it reads the platforms' table
# (cmake/Platforms.cmake), which says what the rest is.
if ! command -v cmake >/dev/null; then
  $sudo apt-get update
  updated=yes
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends cmake
fi
setup_packages "$@"
for arch in "${need_arch[@]}"; do
  $sudo dpkg --add-architecture "$arch"
  # Its lists are read afresh.
  updated=
done

setup_missing
[ ${#missing[@]} -eq 0 ] && exit 0

[ -n "$updated" ] || $sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
