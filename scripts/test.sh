#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
#
# Sets up, builds everything with warnings as errors, starts a private X
# server for the window tests and runs the whole suite; then checks that the
# other builds (clang++, unoptimised, sanitized) pass the same tests, and
# that the other platforms' builds do, most under emulation: Linux under
# qemu-user (32-bit x86 on this processor), Windows under Wine, the
# browser's under node and in Chromium, Firefox and WebKit; that two
# releases of the same commit are the same bytes; and, in roots of Debian's
# other releases, that the source builds and passes on Debian 13 and
# testing, and that the release's package, installed by apt on a minimal
# Debian 12, 13 and testing, shows the exact picture.
#
#   --quick   this machine's build and its tests, and the tree's checks
#             (scripts/lint.sh), nothing else: the loop for a workstation
#   --native  this machine's builds only: that one, then the other builds
#             (clang++, unoptimised, sanitized)
#
# The rest runs in stages, one per platform or kind of check, one per
# core, the longest first: a core that ends its stage takes the next. The
# release takes the SDL2 that the Windows and browser stages made, waiting
# for it if need be, so it comes after them; the Debian package's stage
# installs that release, so it starts once the release's stage has ended.
# Each stage's output comes out whole when it ends.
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
# Everything the run installs, in one apt transaction, first: the stages
# below must not run apt-get at once, which would wait on each other's lock,
# or fail.
if [ "$scope" = all ]; then
  bash scripts/setup.sh test cross windows web browser release roots
else
  bash scripts/setup.sh test
fi
echo "=== set-up: $((SECONDS - start)) s"
# The tree's checks (format, clang-tidy, shellcheck, ESLint) need no build:
# they run beside it and the suite.
mkdir -p build
setsid bash scripts/lint.sh >build/lint.log 2>&1 &
lint=$!
on_exit "kill -- -$lint 2>/dev/null || true"
# The roots that the Debian stages build in, where they are missing or old:
# mostly downloading and unpacking, made beside the stages from the start,
# not in a stage's turn. The stages that need them wait for them.
roots=
if [ "$scope" = all ]; then
  setsid bash scripts/test-debian.sh roots >build/roots.log 2>&1 &
  roots=$!
  on_exit "kill -- -$roots 2>/dev/null || true"
fi
build build -DNEWTON_TESTS=ON -DNEWTON_WERROR=ON

start_xvfb
native=0
ctest --test-dir build --output-on-failure -j"$(nproc)" || native=1
wait "$lint" || native=1
cat build/lint.log
echo "=== native: $((SECONDS - start)) s"
[ "$native" -eq 0 ]

case "$scope" in
  --quick) exit 0 ;;
  --native) bash scripts/test-builds.sh; exit 0 ;;
esac

sdl_source

# Longest first, by the processor time each takes (docs/testing.md). A
# stage that installs what another made starts once that one has ended:
# the release comes early and the Debian package's stage before the short
# cross stages, so that these fill the cores while it waits.
stages=(
  "web|bash scripts/test-web.sh"
  "windows|bash scripts/test-windows.sh"
  "builds|bash scripts/test-builds.sh"
  "release|bash scripts/test-release.sh"
  "debian13|bash scripts/test-debian.sh source 13"
  "testing|bash scripts/test-debian.sh source testing"
  "debian-packages|bash scripts/test-debian.sh packages"
)
for ((i = ${#cross_targets[@]} - 1; i >= 0; i--)); do
  stages+=("${cross_targets[i]}|bash scripts/test-cross.sh ${cross_targets[i]}")
done
declare -A after=([debian-packages]=release)
at_once=$(nproc)

# Each stage runs in a process group of its own, its output in
# build/NAME.log, and says "NAME STATUS" on a pipe when it ends.
ended=$(mktemp -u)
mkfifo "$ended"
exec 8<>"$ended"
rm "$ended"
declare -A running=() # process group by stage name
declare -A status_of=() # exit status by ended stage's name
# shellcheck disable=SC2016 # expanded when the script exits
on_exit 'for group in "${running[@]}"; do kill -- -"$group" 2>/dev/null || true; done'

# reap: waits for a stage to end, shows its output, and fails if it did.
reap() {
  local name status
  read -r name status <&8
  unset "running[$name]"
  status_of[$name]=$status
  echo "=== stage $name: $((SECONDS - start)) s since the start, status $status"
  cat "build/$name.log"
  return "$status"
}

status=0
waiting=("${stages[@]}")
while [ ${#waiting[@]} -gt 0 ] || [ ${#running[@]} -gt 0 ]; do
  # The first waiting stage that may start, if a core is free.
  next=-1
  if [ ${#running[@]} -lt "$at_once" ]; then
    for i in "${!waiting[@]}"; do
      first=${after[${waiting[i]%%|*}]:-}
      if [ -z "$first" ] || [ -n "${status_of[$first]:-}" ]; then
        next=$i
        break
      fi
    done
  fi
  if [ "$next" -lt 0 ]; then
    reap || status=1
    continue
  fi
  stage=${waiting[next]}
  unset "waiting[next]"
  name=${stage%%|*}
  first=${after[$name]:-}
  if [ -n "$first" ] && [ "${status_of[$first]}" -ne 0 ]; then
    echo "=== stage $name: not run, since $first failed"
    status=1
    continue
  fi
  setsid bash -c "${stage#*|}; echo \"$name \$?\" >&8" >"build/$name.log" 2>&1 &
  running[$name]=$!
done
if [ -n "$roots" ]; then
  wait "$roots" || status=1
  echo "=== the Debian roots, made beside the stages:"
  cat build/roots.log
fi
echo "=== all: $((SECONDS - start)) s"
exit "$status"
