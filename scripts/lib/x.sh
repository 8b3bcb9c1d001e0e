# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
# shellcheck shell=bash

# Sourced: X servers, and the program's window on them.

source "$(dirname "${BASH_SOURCE[0]}")/../../tools/process.sh"

# display_answers: whether a desktop answers here: a Wayland compositor at
# the socket that WAYLAND_DISPLAY names, or an X server at DISPLAY. A stale
# DISPLAY (an ended ssh forwarding, a closed session) does not.
display_answers() {
  if [ -n "${WAYLAND_DISPLAY:-}" ]; then
    local socket=$WAYLAND_DISPLAY
    [[ $socket == /* ]] || socket=${XDG_RUNTIME_DIR:-/nonexistent}/$socket
    [ ! -S "$socket" ] || return 0
  fi
  [ -n "${DISPLAY:-}" ] && timeout 10 xdpyinfo >/dev/null 2>&1
}

# start_xvfb: starts an X server on a free display number, its screen
# 1920x1080 unless XVFB_SIZE gives another (WIDTHxHEIGHT), without the
# extension that XVFB_WITHOUT names if any, exports DISPLAY, and stops the
# server when the calling shell exits.
start_xvfb() {
  local fifo
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  # -displayfd picks the first free display and writes its number.
  # -noreset: without it the server resets whenever its last client leaves,
  # and refuses connections meanwhile.
  Xvfb -displayfd 3 -screen 0 "${XVFB_SIZE:-1920x1080}x24" -nolisten tcp -noreset \
    ${XVFB_WITHOUT:+-extension "$XVFB_WITHOUT"} 3>"$fifo" 2>/dev/null &
  on_exit "kill $! 2>/dev/null || true"
  local number
  wait_policy
  read -r -t "$wait_seconds" number <"$fifo" || { echo "Xvfb did not start" >&2; exit 1; }
  rm -f "$fifo"
  export DISPLAY=":$number"
}

# show_finished CAPTURE PPM COMMAND...: runs COMMAND, a program that shows
# its window on the X server in DISPLAY, waits with the capture tool
# CAPTURE until the window shows exactly the finished picture, saves it as
# the server shows it, and closes it as a user would. Fails unless the
# program then exits with status 0.
show_finished() {
  local capture=$1 ppm=$2 pid status=0
  shift 2
  "$@" &
  pid=$!
  if ! "$capture" "$ppm" --close; then
    kill "$pid" 2>/dev/null || true
    return 1
  fi
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || { echo "the program exited with status $status after a close request" >&2; return 1; }
}

# save_finished_window DIR PNG: show_finished with DIR's program and capture
# tool, the window saved as PNG. The program opens its window on X, where
# the tool looks, even on a Wayland desktop.
save_finished_window() {
  local dir=$1 png=$2 ppm
  ppm=$(mktemp --suffix=.ppm)
  SDL_VIDEODRIVER=x11 show_finished "$dir/tools/capture-window" "$ppm" "$dir/newton-fractal" ||
    { rm -f "$ppm"; return 1; }
  mkdir -p "$(dirname "$png")"
  convert "$ppm" -strip "$png"
  rm -f "$ppm"
}
