#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
#
# The program in the browser: builds it (scripts/build-web.sh), runs its
# unit tests under node, then the page in Chromium, Firefox and WebKit
# (tests/WebTest.js).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/x.sh
source scripts/lib/node.sh

start=$SECONDS
bash scripts/build-web.sh
bash scripts/setup.sh browser
node_packages
dir=build-wasm32-emscripten
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)"
# Firefox and WebKit have WebGL only on an X display.
start_xvfb
node tests/WebTest.js "$dir"
echo "=== web: $((SECONDS - start)) s"
