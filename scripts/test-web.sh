#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
#
# The program in the browser: builds it (scripts/build-web.sh), runs its
# unit tests under node, then the page in headless Chromium
# (tests/WebTest.js).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh

start=$SECONDS
bash scripts/build-web.sh
bash scripts/setup.sh browser
dir=build-wasm32-emscripten
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)"
node tests/WebTest.js "$dir/web"
echo "=== web: $((SECONDS - start)) s"
