#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
#
# The Windows program under Wine: builds it (scripts/build-windows.sh), runs
# its unit and display tests under Wine, then the window tests of this
# machine's build against it on a private X server, and the setup
# program's whole life in a prefix of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/build.sh
source scripts/lib/x.sh
source scripts/lib/wine.sh

start=$SECONDS
bash scripts/build-windows.sh
bash scripts/setup.sh test
build build -- window-tests capture-window
dir=$PWD/build-x86_64-w64-mingw32

start_xvfb
start_wine "$dir/wine"
ctest --test-dir "$dir" --output-on-failure
name=newton-fractal-$(project_version)-windows-x86_64
NEWTON_WINDOWS_PROGRAM="$dir/$name/newton-fractal.exe" NEWTON_WINDOWS_SETUP="$dir/$name-setup.exe" \
  ctest --test-dir build --output-on-failure -R 'WineTest|WindowsInstallerTest'
echo "=== windows: $((SECONDS - start)) s"
