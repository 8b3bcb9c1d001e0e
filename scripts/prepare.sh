#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
#
#   scripts/prepare.sh npm | sdl2-source | sdl2 TRIPLET
#
# Makes, once, what several stages of the test command use:
#
#   npm          the npm packages, as package-lock.json pins them
#   sdl2-source  SDL2's sources, from Debian's libsdl2 source package
#   sdl2 TRIPLET SDL2 built for a platform whose SDL2 is built
#                (cmake/Platforms.cmake; scripts/lib/sdl.sh)
#
# Each is kept, and made again only when what it is made from changes.
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
source scripts/lib/build.sh
source scripts/lib/node.sh
source scripts/lib/sdl.sh
source scripts/lib/setup.sh
source scripts/lib/zip.sh

case "${1:-}" in
  npm) node_packages ;;
  sdl2-source)
    sdl_source
    echo "SDL2's sources: $SDL_SOURCE" ;;
  sdl2)
    built=" $(platforms SDL2 built | tr '\n' ' ')"
    if [ -z "${2:-}" ] || [[ $built != *" $2 "* ]]; then
      echo "usage: scripts/prepare.sh sdl2 TRIPLET, one of:$built" >&2
      exit 2
    fi
    setup_check "$(platform_field "$2" SETUP)"
    # As a release builds it: its times are the commit's.
    release_epoch
    sdl_for "$2"
    echo "SDL2 for $2: $SDL_PREFIX" ;;
  *) echo "usage: scripts/prepare.sh npm | sdl2-source | sdl2 TRIPLET" >&2; exit 2 ;;
esac
