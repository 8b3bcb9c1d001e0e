#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
#
#   scripts/test-builds.sh clang-release | clang-debug | gcc-sanitize
#
# The same picture from every build: g++ and clang++, optimised and not, and
# g++ with AddressSanitizer and UndefinedBehaviorSanitizer. Each build runs
# its own tests, with warnings as errors. Left to this machine's build: the
# window, valgrind and installed-program tests, and the checks of the
# tree's files and scripts, which no build changes. Unoptimised g++ is the
# sanitized build: the sanitizers change no value the program computes, so
# a plain unoptimised g++ build would run the same tests on the same code
# again. Unoptimised clang++ is there for its arithmetic, which its unit
# tests check to the last bit, the whole picture among them; the recorded
# runs of its program would check its loop again, which clang++ optimised
# and the sanitized build check too.
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
source scripts/lib/build.sh
source scripts/lib/suite.sh

sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
# name|compiler|build type|flags|tests left out besides the common ones
builds=(
  "clang-release|clang++|Release||"
  "clang-debug|clang++|Debug||ProgramTest"
  "gcc-sanitize|g++|Debug|$sanitize|"
)
common='WindowTest|WaylandTest|Memcheck|InstallTest|ReuseLint|DisplayAnswersTest'

# The call recorder is preloaded ahead of the sanitizer runtime; SDL leaves
# a D-Bus buffer behind when video start-up fails.
export ASAN_OPTIONS=verify_asan_link_order=0
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1

start=$SECONDS
for build in "${builds[@]}"; do
  IFS='|' read -r name cxx type flags skip <<<"$build"
  [ "$name" = "${1:-}" ] || continue
  echo "=== $name: $cxx, $type ${flags:+, $flags}"
  build "build-$name" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE="$type" -DCMAKE_CXX_FLAGS="$flags" \
    -DNEWTON_WERROR=ON
  suite_ctest "build-$name" -E "$common${skip:+|$skip}"
  echo "=== $name: $((SECONDS - start)) s"
  exit 0
done
echo "usage: scripts/test-builds.sh clang-release | clang-debug | gcc-sanitize" >&2
exit 2
