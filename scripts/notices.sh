#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
#
# Writes THIRD-PARTY-NOTICES.txt for what a Windows or web build bundles of
# others' code, from the copyright files of the Debian packages it came
# from, so that it stays true when a toolchain changes:
#
#   scripts/notices.sh windows|web SDL_SOURCE OUT
#
# Windows: mingw-w64's winpthreads and GCC's runtime (libgcc, libstdc++),
# both linked into the program, and SDL2.dll. Web: Emscripten's runtime
# with its copies of LLVM's libc++, libc++abi and compiler-rt, musl's C
# library, and SDL2, all in the .js and .wasm. The list is
# scripts/lib/components.sh's, which the SBOM shares.
set -euo pipefail
shopt -s inherit_errexit
source "$(dirname "$0")/lib/components.sh"

target=$1 sdl_source=$2 out=$3

# component NAME VERSION LICENSE PACKAGE=VERSION HEADING SOURCE: a heading
# and where its text comes from, then the text from standard input, which
# must not be empty.
component() {
  local heading=$5 text
  text=$(cat)
  [ -n "$text" ] || { echo "notices.sh: no text found for $heading" >&2; exit 1; }
  printf '%s\n%s\n%s\n\n%s\n\n\n' "$heading" "$(printf '%*s' "${#heading}" '' | tr ' ' '=')" "$6" "$text"
}

{
  echo "Newton Fractal bundles the following components of others. Their"
  echo "licenses ask that these notices go with every copy."
  echo
  echo
  components "$target" "$sdl_source"
} >"$out"
