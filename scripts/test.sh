#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
#
#   scripts/test.sh [--quick | --native]
#
# Sets up, builds this machine's program and its tests with warnings as
# errors, starts a private X server for its window tests, and runs every
# check with one CTest call: this machine's suite, the tree's checks, and
# (tests/stages/) the other builds, the other platforms' builds and their
# tests, most under emulation, the release made twice and compared, and
# the program in roots of Debian's other releases. docs/testing.md says
# what each stage checks.
#
#   --quick   this machine's build and its tests, and the tree's checks
#             (scripts/lint.sh), nothing else: the loop for a workstation
#   --native  this machine's builds only: that one, then the other builds
#             (clang++, unoptimised, sanitized)
#
# CTest starts the longest stages first, runs two more at once than the
# machine has cores, and starts a stage once what it needs is made. A
# failing stage's whole output is shown; every stage's is kept in
# build/Testing/Temporary/LastTest.log.
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
source scripts/lib/build.sh
source scripts/lib/x.sh

scope=${1:-all}
case "$scope" in
  --quick) labels=(-L '^quick$') ;;
  --native) labels=(-L '^(quick|native)$') ;;
  all) labels=() ;;
  *) echo "usage: scripts/test.sh [--quick | --native]" >&2; exit 2 ;;
esac

start=$SECONDS
# Everything the run installs, in one apt transaction, first: no stage
# installs anything after this.
if [ "$scope" = all ]; then
  bash scripts/setup.sh test cross windows web browser release roots
else
  bash scripts/setup.sh test
fi
echo "=== set-up: $((SECONDS - start)) s"
build build -DNEWTON_TESTS=ON -DNEWTON_WERROR=ON -DNEWTON_STAGES=ON
echo "=== build: $((SECONDS - start)) s"

start_xvfb
# Two more at once than the machine has cores: the tests that make roots
# and install packages mostly wait on the network and the disk.
ctest --test-dir build --output-on-failure --test-output-size-failed 10000000 -j$(($(nproc) + 2)) \
  ${labels[@]+"${labels[@]}"}
echo "=== all: $((SECONDS - start)) s"
