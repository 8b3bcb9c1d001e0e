#!/usr/bin/env bash
# Sets up, builds an optimised program and opens its window.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)" --target newton-fractal
exec build/newton-fractal
