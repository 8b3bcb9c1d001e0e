#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
#
# The same picture on other Linux machines: cross-builds for each target
# given (all of them by default) and runs its tests under qemu-user, or on
# this processor where it runs the target's programs itself. Adds
# the targets' architectures to dpkg and installs cross compilers, the
# targets' SDL2 and qemu-user; for s390x it builds SDL2 from Debian's
# sources (scripts/lib/sdl.sh).
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
source scripts/lib/build.sh
source scripts/lib/sdl.sh
source scripts/lib/setup.sh

targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${cross_targets[@]}")

setup_check "${targets[@]}"
for triplet in "${targets[@]}"; do
  start=$SECONDS
  echo "=== $triplet"
  options=()
  skip=()
  arch=$(debian_arch "$triplet")
  if [ -z "$arch" ]; then
    sdl_for "$triplet"
    options+=(-DCMAKE_PREFIX_PATH="$SDL_PREFIX")
    # An emulated s390x takes minutes for each traced run of the program.
    skip=(-E ProgramTest)
  fi
  cross_build "$triplet" "${options[@]}"
  ctest --test-dir "build-$triplet" --output-on-failure -j"$(job_count)" "${skip[@]}"
  echo "=== $triplet: $((SECONDS - start)) s"
done
