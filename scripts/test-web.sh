#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
#
#   scripts/test-web.sh node | chromium | firefox | webkit
#
# The program in the browser, which scripts/build-web.sh built: its unit
# tests under node, or the page in one engine (tests/WebTest.js), on a
# private X server of its own, so that the engines run side by side.
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
source scripts/lib/build.sh
source scripts/lib/setup.sh
source scripts/lib/x.sh
source scripts/lib/suite.sh

dir=build-wasm32-emscripten
case "${1:-}" in
  node)
    setup_check web
    suite_ctest "$dir" ;;
  chromium | firefox | webkit)
    setup_check browser
    # Firefox and WebKit have WebGL only on an X display; one large enough
    # for WebKit's window of a phone's view at a scale of 3, sideways.
    XVFB_SIZE=3840x2400 start_xvfb
    engine=${1^}
    node tests/WebTest.js "$dir" "^WebTest\\.$engine\\." ;;
  *) echo "usage: scripts/test-web.sh node | chromium | firefox | webkit" >&2; exit 2 ;;
esac
