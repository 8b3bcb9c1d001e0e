# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
# shellcheck shell=bash

# Sourced: building the program, here and for other machines.

# The other Linux machines that the program is built for and tested on
# (under qemu-user, or on this processor where it runs their programs), by
# their target triplets.
# shellcheck disable=SC2034 # read by the scripts that source this
cross_targets=(i686-linux-gnu aarch64-linux-gnu arm-linux-gnueabihf s390x-linux-gnu)

# debian_arch TRIPLET: prints Debian's architecture for a Linux target whose
# libraries come as multiarch packages; nothing for one whose do not
# (s390x: Debian's C library there lags the build machine's, so SDL2 is
# built from source for it).
debian_arch() {
  case "$1" in
    i686-linux-gnu) echo i386 ;;
    aarch64-linux-gnu) echo arm64 ;;
    arm-linux-gnueabihf) echo armhf ;;
    s390x-linux-gnu) ;;
    *) echo "unknown target $1" >&2; return 2 ;;
  esac
}

# project_version: the one version, from project() in CMakeLists.txt.
project_version() {
  sed -n 's/^project(newton-fractal VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt
}

# build DIR [OPTION...] [-- TARGET...]: an optimised build in DIR, with
# the CMake options given (which may ask for another build type), of the
# targets given or of everything.
build() {
  local dir=$1 options=() targets=()
  shift
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    options+=("$1")
    shift
  done
  [ $# -eq 0 ] || { shift; targets=("$@"); }
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release "${options[@]}" >/dev/null
  cmake --build "$dir" -j"$(nproc)" ${targets[@]+--target "${targets[@]}"}
}

# cross_build TRIPLET OPTION...: build, warnings as errors, in
# build-TRIPLET with cmake/toolchains/TRIPLET.cmake and the CMake options
# given.
cross_build() {
  local triplet=$1
  shift
  build "build-$triplet" -DCMAKE_TOOLCHAIN_FILE="cmake/toolchains/$triplet.cmake" -DNEWTON_WERROR=ON "$@"
}
