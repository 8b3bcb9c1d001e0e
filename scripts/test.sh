#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
#
# Sets up, builds everything with warnings as errors, starts a private X
# server for the window tests and runs the whole suite; then checks that the
# other builds (clang++, unoptimised, sanitized) pass the same tests, and
# that the other platforms' builds do, most under emulation: Linux under
# qemu-user (32-bit x86 on this processor), Windows under Wine, the
# browser's under node and in Chromium, Firefox and WebKit; and that two
# releases of the same commit are the same bytes.
#
#   --quick   this machine's build and its tests, nothing else: the loop
#             for a workstation
#   --native  this machine's builds only: that one, then the other builds
#             (clang++, unoptimised, sanitized)
#
# The rest runs in two lanes side by side, one per core, of about the same
# length: Windows, the other builds and half of the other Linux machines in
# one; the other half, the browser and the release in the other. The
# release takes the SDL2 that the Windows and browser builds made, waiting
# for it if need be. Each lane's output comes out whole when it ends.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/build.sh
source scripts/lib/process.sh
source scripts/lib/sdl.sh
source scripts/lib/x.sh

scope=${1:-all}
case "$scope" in
  all | --quick | --native) ;;
  *) echo "usage: scripts/test.sh [--quick | --native]" >&2; exit 2 ;;
esac

start=$SECONDS
# Everything the run installs, in one apt transaction, first: the lanes
# below must not run apt-get at once, which would wait on each other's lock,
# or fail.
if [ "$scope" = all ]; then
  bash scripts/setup.sh test cross windows web browser release
else
  bash scripts/setup.sh test
fi
echo "=== set-up: $((SECONDS - start)) s"
build build -DNEWTON_TESTS=ON -DNEWTON_WERROR=ON

start_xvfb
ctest --test-dir build --output-on-failure -j"$(nproc)"
echo "=== native: $((SECONDS - start)) s"

case "$scope" in
  --quick) exit 0 ;;
  --native) bash scripts/test-builds.sh; exit 0 ;;
esac

sdl_source

# lane NAME COMMAND...: runs the commands one after the other, in a process
# group of their own, their output in build/NAME.log.
lane() {
  local name=$1
  shift
  local commands
  commands=$(printf '%s && ' "$@")
  setsid bash -c "${commands% && }" >"build/$name.log" 2>&1 &
}
# finish NAME PID: waits for a lane, shows its output, and fails if it did.
finish() {
  local status=0
  wait "$2" || status=$?
  echo "=== lane $1: $((SECONDS - start)) s since the start, status $status"
  cat "build/$1.log"
  return "$status"
}

# Each lane takes half of the other Linux targets.
half=$(( ${#cross_targets[@]} / 2 ))
lane windows-linux "bash scripts/test-windows.sh" "bash scripts/test-builds.sh" \
  "bash scripts/test-cross.sh ${cross_targets[*]:0:half}"
one=$!
lane linux-web-release "bash scripts/test-cross.sh ${cross_targets[*]:half}" "bash scripts/test-web.sh" \
  "bash scripts/test-release.sh"
two=$!
on_exit 'kill -- -"$one" -"$two" 2>/dev/null || true'

status=0
finish windows-linux "$one" || status=1
finish linux-web-release "$two" || status=1
echo "=== all: $((SECONDS - start)) s"
exit "$status"
