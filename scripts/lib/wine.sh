# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
# shellcheck shell=bash

# Sourced: Wine, where the Windows program is tested.

source "$(dirname "${BASH_SOURCE[0]}")/../../tools/process.sh"

wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver

# wine_quiet: this shell's Wine, and what it starts, asks nothing and
# writes nothing to the user's menus: no Mono or Gecko, whose installers
# would ask; no menu files in $HOME from a shortcut; no debug lines.
wine_quiet() {
  export WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml="
}

# wine_prefix PREFIX: makes PREFIX the Wine prefix of this shell and of
# what it starts, quiet, and readies it once. Wine's helper
# processes keep the output they were started with; started here, they
# hold /dev/null, not a test's pipes.
wine_prefix() {
  export WINEPREFIX=$1
  wine_quiet
  mkdir -p "$WINEPREFIX"
  "$wine" wineboot --init </dev/null >/dev/null 2>&1
}

# start_wine PREFIX: wine_prefix, with a Wine server for it that lasts
# until the calling shell exits.
start_wine() {
  export WINEPREFIX=$1
  mkdir -p "$WINEPREFIX"
  "$wineserver" -p >/dev/null 2>&1
  # shellcheck disable=SC2016 # expanded when the script exits
  on_exit '{ "$wineserver" -k && "$wineserver" -w; } 2>/dev/null || true'
  wine_prefix "$1"
}
