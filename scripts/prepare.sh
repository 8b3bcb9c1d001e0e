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
#   sdl2 TRIPLET SDL2 built for TRIPLET (x86_64-w64-mingw32,
#                wasm32-emscripten or s390x-linux-gnu), whose Debian has
#                none (scripts/lib/sdl.sh)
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
    case "${2:-}" in
      x86_64-w64-mingw32) setup_check windows ;;
      wasm32-emscripten) setup_check web ;;
      s390x-linux-gnu) setup_check s390x-linux-gnu ;;
      *) echo "usage: scripts/prepare.sh sdl2 x86_64-w64-mingw32 | wasm32-emscripten | s390x-linux-gnu" >&2; exit 2 ;;
    esac
    # As a release builds it: its times are the commit's.
    release_epoch
    sdl_for "$2"
    echo "SDL2 for $2: $SDL_PREFIX" ;;
  *) echo "usage: scripts/prepare.sh npm | sdl2-source | sdl2 TRIPLET" >&2; exit 2 ;;
esac
