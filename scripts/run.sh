#!/usr/bin/env bash
# Sets up, builds an optimised program and opens its window. Without a
# display it draws on a private X server instead and saves the picture.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  bash scripts/setup.sh
  build build OFF newton-fractal
  exec build/newton-fractal
fi

echo "No display here (neither DISPLAY nor WAYLAND_DISPLAY is set): drawing on a private X server and saving the picture instead." >&2
bash scripts/setup.sh capture
build build OFF newton-fractal capture-window
start_xvfb
save_finished_window build build/newton-fractal.png
echo "The finished window: $PWD/build/newton-fractal.png"
