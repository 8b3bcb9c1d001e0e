#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
#
# The Windows program under Wine: builds it (scripts/build-windows.sh), runs
# its unit and display tests under Wine, then the window tests of this
# machine's build against it on a private X server, under this machine's
# Wine and, on a display scaled to 150 %, under Debian 13's Wine 10, which
# scales as Windows does; and the setup program's whole life in a prefix of
# its own.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/build.sh
source scripts/lib/x.sh
source scripts/lib/wine.sh

start=$SECONDS
bash scripts/build-windows.sh
bash scripts/setup.sh test
build build -- window-tests capture-window
dir=$PWD/build-x86_64-w64-mingw32

start_xvfb
start_wine "$dir/wine"
ctest --test-dir "$dir" --output-on-failure

# Wine 10 (tools/trixie-wine.sh), with a display at 150 % (144 DPI), in a
# prefix of its own. Its Debian 13 root is made and entered as root.
scaled=()
if [ "$(id -u)" -eq 0 ]; then
  tools/trixie-wine.sh --version
  prefix=$dir/wine-scaled
  rm -rf "$prefix"
  WINEPREFIX=$prefix tools/trixie-wine.sh wineboot --init </dev/null >/dev/null 2>&1
  WINEPREFIX=$prefix tools/trixie-wine.sh reg add 'HKCU\Control Panel\Desktop' /v LogPixels \
    /t REG_DWORD /d 144 /f >/dev/null
  # shellcheck disable=SC2016 # expanded when the script exits
  on_exit 'WINEPREFIX=$prefix tools/trixie-wine.sh wineserver -k 2>/dev/null || true'
  scaled=(NEWTON_SCALED_WINE="$PWD/tools/trixie-wine.sh" NEWTON_SCALED_WINEPREFIX="$prefix")
else
  echo "test-windows.sh: not root, so no Debian 13 root: the display at 150 % is left out" >&2
fi

name=newton-fractal-$(project_version)-windows-x86_64
env NEWTON_WINDOWS_PROGRAM="$dir/$name/newton-fractal.exe" NEWTON_WINDOWS_SETUP="$dir/$name-setup.exe" \
  NEWTON_WINDOWS_UNAWARE_PROGRAM="$dir/newton-fractal-unaware.exe" "${scaled[@]}" \
  ctest --test-dir build --output-on-failure -R 'WineTest|WindowsInstallerTest'
echo "=== windows: $((SECONDS - start)) s"
