#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
#
# Sets up, builds everything with warnings as errors, starts a private X
# server for the window tests and runs the whole suite; then checks that the
# other builds (clang++, unoptimised, sanitized) pass the same tests, and
# that the other platforms' builds do under emulation: Linux under qemu-user,
# Windows under Wine, the browser's under node and in headless Chromium;
# and that two releases of the same commit are the same bytes. With
# --native, only this machine's builds.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh

native_only=false
[ "${1:-}" = --native ] && native_only=true

bash scripts/setup.sh test
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DNEWTON_TESTS=ON -DNEWTON_WERROR=ON
cmake --build build -j"$(nproc)"

start_xvfb
ctest --test-dir build --output-on-failure

bash scripts/test-builds.sh
$native_only && exit 0
bash scripts/test-cross.sh
bash scripts/test-windows.sh
bash scripts/test-web.sh
bash scripts/test-release.sh
