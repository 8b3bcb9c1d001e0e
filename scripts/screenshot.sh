#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
#
# Refreshes docs/newton-fractal.png: runs the program in a private X server,
# waits for the finished picture, and saves the window as the server shows it.
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
source scripts/lib/build.sh
source scripts/lib/x.sh

bash scripts/setup.sh capture
build build -DNEWTON_TESTS=OFF -- newton-fractal capture-window
start_xvfb
save_finished_window build docs/newton-fractal.png
echo "wrote docs/newton-fractal.png"
