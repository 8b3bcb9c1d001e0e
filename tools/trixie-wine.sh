#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
#
#   tools/trixie-wine.sh ARGUMENT...
#   tools/trixie-wine.sh wineserver ARGUMENT...
#
# Wine 10, from Debian 13 ("trixie"), as this machine's Wine is started:
# Debian 12's Wine 8 draws every window at the display's DPI, Wine 10
# scales a window whose program does not say it can, as Windows does. The
# root is made once (scripts/lib/roots.sh); WINEPREFIX and the rest of the
# environment pass through, and so does every path of the project's tree.
# With wineserver first, its Wine server instead.
set -euo pipefail
shopt -s inherit_errexit
source "$(dirname "$0")/../scripts/lib/roots.sh"

# shellcheck disable=SC2119 # made here, if need be, for whoever runs the tool
trixie_wine_root
# shellcheck disable=SC2310 # a question: its status is the answer
root_made || exit 1
if [ "${1:-}" = wineserver ]; then
  shift
  in_root "$ROOT" /usr/lib/wine/wineserver "$@"
else
  in_root "$ROOT" /usr/lib/wine/wine64 "$@"
fi
