#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
#
# Sets up, builds an optimised program and opens its window. Without a
# display that answers it draws on a private X server instead and saves
# the picture.
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
source scripts/lib/build.sh
source scripts/lib/x.sh

bash scripts/setup.sh
# shellcheck disable=SC2310 # a question: its status is the answer
if display_answers; then
  build build -DNEWTON_TESTS=OFF -- newton-fractal
  exec build/newton-fractal
fi

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display answers here (DISPLAY=${DISPLAY:-}, WAYLAND_DISPLAY=${WAYLAND_DISPLAY:-}): drawing on a private X server and saving the picture instead." >&2
else
  echo "No display here (neither DISPLAY nor WAYLAND_DISPLAY is set): drawing on a private X server and saving the picture instead." >&2
fi
bash scripts/setup.sh capture
build build -DNEWTON_TESTS=OFF -- newton-fractal capture-window
start_xvfb
save_finished_window build build/newton-fractal.png
echo "The finished window: $PWD/build/newton-fractal.png"
