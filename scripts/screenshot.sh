#!/usr/bin/env bash
# Refreshes docs/newton-fractal.png: runs the program in a private X server,
# waits for the finished picture, and saves the window as the server shows it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh test
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)" --target newton-fractal capture-window

source scripts/xvfb.sh
start_xvfb
SDL_VIDEODRIVER=x11 build/newton-fractal &
program=$!
ppm=$(mktemp --suffix=.ppm)
build/tests/capture-window "Ravevi zizezev 6" "$ppm"
# A background job ignores SIGINT; SDL takes SIGTERM as a quit request too.
kill -TERM "$program"
wait "$program"

mkdir -p docs
convert "$ppm" -strip docs/newton-fractal.png
rm -f "$ppm"
echo "wrote docs/newton-fractal.png"
