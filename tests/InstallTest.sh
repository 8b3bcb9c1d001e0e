#!/usr/bin/env bash
# What a user installs.
#   InstallTest.sh tree BUILD APP_ID: the installed tree under a temporary
#     prefix holds exactly the program, its menu entry, icons and metainfo,
#     and the entry and metainfo pass their validators without a remark.
#   InstallTest.sh deb BUILD CAPTURE: the Debian package resolves against
#     this machine's packages (simulated: nothing is installed), and the
#     program unpacked from it shows the exact picture on the X server in
#     DISPLAY and exits 0 when its window is closed.
set -euo pipefail
source "$(dirname "$0")/../scripts/lib.sh"

mode=$1 build=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

case "$mode" in
tree)
  id=$3
  cmake --install "$build" --prefix "$tmp" >/dev/null
  (cd "$tmp" && find . -type f -o -type l | sort) >"$tmp.got"
  sort >"$tmp.want" <<LIST
./bin/newton-fractal
./share/applications/$id.desktop
./share/icons/hicolor/128x128/apps/$id.png
./share/icons/hicolor/256x256/apps/$id.png
./share/icons/hicolor/48x48/apps/$id.png
./share/metainfo/$id.metainfo.xml
LIST
  diff -u "$tmp.want" "$tmp.got"
  rm -f "$tmp.want" "$tmp.got"
  for size in 48 128 256; do
    identify -format '%wx%h\n' "$tmp/share/icons/hicolor/${size}x$size/apps/$id.png" | grep -qx "${size}x$size"
  done
  remarks=$(desktop-file-validate "$tmp/share/applications/$id.desktop" 2>&1)
  [ -z "$remarks" ] || { echo "$remarks"; exit 1; }
  appstreamcli validate --no-net --strict "$tmp/share/metainfo/$id.metainfo.xml"
  ;;
deb)
  capture=$3
  [ -n "${DISPLAY:-}" ] || { echo "needs an X server; the test command starts one"; exit 77; }
  cpack -G DEB -B "$tmp" --config "$build/CPackConfig.cmake" >/dev/null
  deb=$(echo "$tmp"/newton-fractal_*.deb)
  dpkg-deb -f "$deb" Depends | grep -q libsdl2
  apt-get install --simulate "$deb" >"$tmp/apt.log" 2>&1 || { cat "$tmp/apt.log"; exit 1; }
  grep -q '^Inst newton-fractal ' "$tmp/apt.log"
  dpkg-deb -x "$deb" "$tmp/root"
  show_finished "$tmp/root/usr/bin/newton-fractal" "$capture" "$tmp/window.ppm"
  ;;
esac
