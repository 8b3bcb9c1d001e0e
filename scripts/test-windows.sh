#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
#
# The Windows program under Wine: builds it (scripts/build-windows.sh), runs
# its unit and display tests under Wine, then the window tests of this
# machine's build against it on a private X server.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh

start=$SECONDS
bash scripts/build-windows.sh
bash scripts/setup.sh test
build build ON window-tests
dir=$PWD/build-x86_64-w64-mingw32

start_xvfb
start_wine "$dir/wine"
ctest --test-dir "$dir" --output-on-failure
NEWTON_WINDOWS_PROGRAM="$dir/newton-fractal-$(project_version)-windows-x86_64/newton-fractal.exe" \
  ctest --test-dir build --output-on-failure -R 'WineTest'
echo "=== windows: $((SECONDS - start)) s"
