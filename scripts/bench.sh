#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
#
# Sets up, builds an optimised program with its benchmarks and runs them;
# then times the real program's drawing, start to last row, in the set-ups a
# user meets; and, where the page is built, its drawing in each browser
# engine on the same X server.
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
source scripts/lib/build.sh
source scripts/lib/x.sh
source scripts/lib/node.sh

bash scripts/setup.sh bench
bash scripts/setup.sh capture
build build -DNEWTON_TESTS=OFF -- picture-bench newton-fractal sdl-trace
build/picture-bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true "$@"

# The recorder, logging nothing, closes the window right after the last
# row is shown, so the run's time is the drawing's; kept in run_ms.
time_run() {
  local what=$1 start end
  shift
  start=$(date +%s%N)
  env "$@" LD_PRELOAD="$PWD/build/tools/libsdl-trace.so" NEWTON_TRACE_QUIT=present:last \
    build/newton-fractal 2>/dev/null
  end=$(date +%s%N)
  run_ms=$(((end - start) / 1000000))
  printf '%-58s %6d ms\n' "$what" "$run_ms"
}

time_run "off-screen: dummy driver, software renderer" SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software
# The page's times are also given against this one: the program with no
# window system to show its rows.
dummy_ms=$run_ms
# The program refuses to draw unseen unless the driver is named.
time_run "no display: offscreen driver named, OpenGL on Mesa" -u DISPLAY -u WAYLAND_DISPLAY \
  SDL_VIDEODRIVER=offscreen
start_xvfb
time_run "Xvfb: software renderer" SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=software
# The desktop program as a user starts it, three times: the page's times
# are given against the median.
runs=()
for run in 1 2 3; do
  time_run "Xvfb: default renderer (OpenGL on Mesa), run $run" SDL_VIDEODRIVER=x11
  runs+=("$run_ms")
done
desktop_ms=$(printf '%s\n' "${runs[@]}" | sort -n | sed -n 2p)
echo "desktop program on Xvfb, median: $desktop_ms ms"

# The page in each browser engine, on the same X server, once it is built
# (scripts/build-web.sh), beside the desktop program as a user starts it.
if [ -f build-wasm32-emscripten/picture.json ]; then
  bash scripts/setup.sh browser
  node_packages
  node bench/WebBench.js build-wasm32-emscripten 3 "$desktop_ms" "$dummy_ms"
fi
