#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
#
#   scripts/test-cross.sh TRIPLET
#
# The same picture on another Linux machine, a platform of
# cmake/Platforms.cmake whose stages hold "cross": cross-builds for it and
# runs its tests under qemu-user, or on this processor where it runs the
# target's programs itself, with Debian's multiarch SDL2 for it or the one
# scripts/prepare.sh built.
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
source scripts/lib/build.sh
source scripts/lib/sdl.sh
source scripts/lib/setup.sh
source scripts/lib/suite.sh

triplet=${1:-}
cross=" $(platforms STAGES cross | tr '\n' ' ')"
if [ -z "$triplet" ] || [[ $cross != *" $triplet "* ]]; then
  echo "usage: scripts/test-cross.sh TRIPLET, one of:$cross" >&2
  exit 2
fi
setup_check "$(platform_field "$triplet" SETUP)"
start=$SECONDS
options=()
left_out=()
arch=$(debian_arch "$triplet")
if [ -z "$arch" ]; then
  sdl_for "$triplet"
  options+=(-DCMAKE_PREFIX_PATH="$SDL_PREFIX")
fi
# What does not apply there, as the platforms' table says.
without=$(platform_field "$triplet" WITHOUT | paste -sd'|')
[ -z "$without" ] || left_out=(-E "^($without)\\.")
cross_build "$triplet" "${options[@]}"
suite_ctest "build-$triplet" "${left_out[@]}"
echo "=== $triplet: $((SECONDS - start)) s"
