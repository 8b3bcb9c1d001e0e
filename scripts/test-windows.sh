#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
#
#   scripts/test-windows.sh tests | wine | wine-root | scaled | installer
#
# The Windows program under Wine, which scripts/build-windows.sh built (the
# installer: the signed release's, which scripts/test-release.sh keeps),
# each part on a private X server and in a Wine prefix of its own, so that
# the parts run side by side:
#
#   tests      its unit and display tests, and its resources, under Wine
#   wine       the window tests of this machine's build against it, under
#              this machine's Wine
#   wine-root  makes the Debian 13 root of Wine 10 (tools/trixie-wine.sh),
#              as root
#   scaled     the window tests on a display scaled to 150 %, under that
#              Wine 10, which scales as Windows does; entered as root
#   installer  the signed release's setup program's whole life, in a
#              prefix of its own: what it installs, the uninstaller too,
#              carries the release's signature
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
source scripts/lib/build.sh
source scripts/lib/x.sh
source scripts/lib/setup.sh
source scripts/lib/wine.sh
source scripts/lib/suite.sh

part=${1:-}
case "$part" in
  tests | wine | wine-root | scaled | installer) ;;
  *) echo "usage: scripts/test-windows.sh tests | wine | wine-root | scaled | installer" >&2; exit 2 ;;
esac
[[ $part != wine-root && $part != scaled ]] || needs_root "Wine 10 (Debian 13's) at 150 %"
setup_check windows
dir=$PWD/build-x86_64-w64-mingw32
name=newton-fractal-$(project_version)-windows-x86_64
programs=(NEWTON_WINDOWS_PROGRAM="$dir/$name/newton-fractal.exe"
  NEWTON_WINDOWS_UNAWARE_PROGRAM="$dir/newton-fractal-unaware.exe")
if [ "$part" = wine-root ]; then
  source scripts/lib/roots.sh
  trixie_wine_root
  root_or_skip
  echo "Debian 13's Wine, in $ROOT"
  exit 0
fi
if [ ! -x build/tests/window-tests ] || [ ! -x build/tools/capture-window ]; then
  echo "test-windows.sh: this machine's build (build/) has no window tests: scripts/test.sh makes it" >&2
  exit 1
fi

start_xvfb
case "$part" in
  tests)
    start_wine "$dir/wine"
    suite_ctest "$dir" ;;
  wine)
    start_wine "$dir/wine-window"
    suite_gtest "the window tests" env "${programs[@]}" build/tests/window-tests --gtest_filter='WineTest.*' ;;
  scaled)
    source scripts/lib/roots.sh
    trixie_wine_root
    # Wine 10 (tools/trixie-wine.sh), with a display at 150 % (144 DPI).
    wine_quiet
    tools/trixie-wine.sh --version
    prefix=$dir/wine-scaled
    rm -rf "$prefix"
    WINEPREFIX=$prefix tools/trixie-wine.sh wineboot --init </dev/null >/dev/null 2>&1
    WINEPREFIX=$prefix tools/trixie-wine.sh reg add 'HKCU\Control Panel\Desktop' /v LogPixels \
      /t REG_DWORD /d 144 /f >/dev/null
    # Wine reads the display's DPI as it starts: its processes and server
    # end, the registry saved, before the program starts them afresh.
    WINEPREFIX=$prefix tools/trixie-wine.sh wineboot --shutdown </dev/null >/dev/null 2>&1
    WINEPREFIX=$prefix tools/trixie-wine.sh wineserver -w
    # shellcheck disable=SC2016 # expanded when the script exits
    on_exit 'WINEPREFIX=$prefix tools/trixie-wine.sh wineserver -k 2>/dev/null || true'
    suite_gtest "the window tests at 150 %" env "${programs[@]}" NEWTON_SCALED_WINE="$PWD/tools/trixie-wine.sh" \
      NEWTON_SCALED_WINEPREFIX="$prefix" build/tests/window-tests --gtest_filter='ScaledWineTest.*' ;;
  installer)
    if [ ! -f "$kept/$name-setup.exe" ] || [ ! -f "$kept_authority" ]; then
      abort "no signed release in $kept: scripts/test-release.sh makes it"
    fi
    zip=$(mktemp -d)
    # shellcheck disable=SC2016 # expanded when the script exits
    on_exit 'rm -rf "$zip"'
    unzip -q "$kept/$name.zip" -d "$zip"
    NEWTON_AUTHENTICODE_CA=$kept_authority NEWTON_WINDOWS_SETUP=$kept/$name-setup.exe \
      NEWTON_WINDOWS_PROGRAM=$zip/$name/newton-fractal.exe \
      bash tests/InstallerTest.sh "$PWD/build/tools/capture-window" "$(project_version)" ;;
esac
