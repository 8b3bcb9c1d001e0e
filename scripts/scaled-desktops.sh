#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
#
#   scripts/scaled-desktops.sh [OUT]
#
# What the installed program shows on scaled Linux desktops, for the table
# in docs/platforms.md (scaled displays): in copies of the test command's
# roots of Debian 13 and testing, with sway, grim and Xwayland added and
# the release's package installed, sway's headless output at 100, 125,
# 150 and 200 %, the program started by sway as a launcher starts it (as
# it is, and with SDL_VIDEODRIVER=wayland), and weston's output at 200 %
# shown on an X server; and this machine's own weston and build. Each
# screenshot, of the screen's own pixels, is kept in OUT (a new folder by
# default) and read by bench/ScaledDesktops.js. Needs root and what the
# test command made: build/ with its Debian repository
# (the release stage) and the roots (debian.root.13, debian.root.testing).
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
source scripts/lib/x.sh

# How long the program is given to draw the whole picture before the
# screenshot: some seconds on a software renderer.
draw_seconds=20

# sway OUT DRIVER SCALE...: inside a root, sway's headless output at each
# SCALE, a 4K screen, the program on it with SDL_VIDEODRIVER=DRIVER
# (default: none), its screenshot OUT/sway-DRIVER-SCALE.png.
sway_shots() {
  local out=$1 driver=$2 scale runtime pid socket candidate
  shift 2
  for scale in "$@"; do
    runtime=$(mktemp -d)
    printf '%s\n' "output HEADLESS-1 mode --custom 3840x2160 scale $scale bg #ffffff solid_color" \
      'default_border none' 'default_floating_border none' 'xwayland enable' \
      'for_window [title=".*"] floating enable, move position 0 0, border none' >"$runtime/config"
    env -i PATH=/usr/bin:/bin HOME=/root XDG_RUNTIME_DIR="$runtime" WLR_BACKENDS=headless \
      WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 sway -c "$runtime/config" >"$runtime/sway.log" 2>&1 &
    pid=$!
    socket=
    for _ in $(seq 100); do
      for candidate in "$runtime"/wayland-[0-9]; do
        [ ! -S "$candidate" ] || socket=${candidate##*/}
      done
      [ -z "$socket" ] || break
      sleep 0.1
    done
    [ -n "$socket" ] || { cat "$runtime/sway.log" >&2; return 1; }
    local variables=(XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket"
      SWAYSOCK="$(echo "$runtime"/sway-ipc.*)") program=/usr/bin/newton-fractal
    [ "$driver" = default ] || program="env SDL_VIDEODRIVER=$driver $program"
    env "${variables[@]}" swaymsg exec "$program" >/dev/null
    sleep "$draw_seconds"
    env "${variables[@]}" grim -o HEADLESS-1 "$out/sway-$driver-$scale.png"
    kill "$pid"
    wait "$pid" || true
    rm -rf "$runtime"
  done
}

# weston OUT NAME PROGRAM: weston's output at 200 %, a 4K screen, on an X
# server of its own, PROGRAM on it with SDL's Wayland driver, its window
# captured as OUT/weston-NAME.png.
weston_shot() {
  local out=$1 name=$2 program=$3 runtime weston drawing window
  runtime=$(mktemp -d)
  XVFB_SIZE=3900x2300 start_xvfb
  printf '[core]\nidle-time=0\n[shell]\nbackground-color=0xffffffff\npanel-position=none\n' >"$runtime/weston.ini"
  XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY='' weston --backend=x11-backend.so --use-pixman \
    --config="$runtime/weston.ini" --width=1920 --height=1080 --scale=2 --socket=wayland-shot \
    --log="$runtime/weston.log" &
  weston=$!
  sleep 4
  DISPLAY='' XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=wayland-shot SDL_VIDEODRIVER=wayland "$program" &
  drawing=$!
  sleep "$draw_seconds"
  window=$(xwininfo -root -tree | awk '/"Weston Compositor/ { print $1; exit }')
  import -window "$window" "$out/weston-$name.png"
  kill "$drawing" "$weston"
  wait "$weston" || true
  rm -rf "$runtime"
}

case "${1:-}" in
  sway) shift; sway_shots "$@"; exit 0 ;;
  weston) shift; weston_shot "$@"; exit 0 ;;
esac

source scripts/lib/roots.sh
own_mounts bash "$PWD/scripts/scaled-desktops.sh" "$@"
out=${1:-$(mktemp -d)}
mkdir -p "$out"
deb=$(echo "$kept"/newton-fractal_*_amd64.deb)
[ -f "$deb" ] || { echo "no Debian package in $kept: the test command makes it" >&2; exit 1; }
work=$(mktemp -d)
# shellcheck disable=SC2016 # expanded when the script exits
on_exit 'umount -R "$work"/*/root 2>/dev/null || true; rm -rf "$work"'
for release in 13 testing; do
  # The newest of the roots of that name (one for each version of the
  # set-up that made it).
  root=$(find "$roots_cache" -maxdepth 2 -path "$roots_cache/$release-test-*/.newton-root" -printf '%T@ %h\n' |
    sort -rn | sed -n '1s/^[^ ]* //p')
  [ -n "$root" ] || { echo "no root $release-test: the test command's debian.root.$release makes it" >&2; exit 1; }
  fresh_root "$root" "$work/$release"
  mkdir -p "$out/$release"
  (in_root "$FRESH" bash -c "apt-get install -y -q --no-install-recommends sway swaybg grim xwayland '$deb' >/dev/null ||
    { apt-get -o Acquire::Check-Valid-Until=false update -q >/dev/null &&
      apt-get install -y -q --no-install-recommends sway swaybg grim xwayland '$deb' >/dev/null; }")
  # shellcheck disable=SC2016 # dpkg-query's fields
  versions=$(in_root "$FRESH" dpkg-query -W -f='${Package} ${Version}; ' sway weston libsdl2-2.0-0)
  echo "Debian $release: $versions"
  for driver in default wayland; do
    (in_root "$FRESH" bash "$PWD/scripts/scaled-desktops.sh" sway "$out/$release" "$driver" 1 1.25 1.5 2)
  done
  (in_root "$FRESH" bash "$PWD/scripts/scaled-desktops.sh" weston "$out/$release" 200 /usr/bin/newton-fractal)
done
mkdir -p "$out/12"
bash scripts/scaled-desktops.sh weston "$out/12" 200 "$PWD/build/newton-fractal"
node bench/ScaledDesktops.js build "$out"/*/*.png
