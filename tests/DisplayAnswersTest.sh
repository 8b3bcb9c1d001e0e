#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
#
# How scripts/run.sh tells whether it can open a window here: the X server
# in DISPLAY answers; a display where no server listens (a stale
# forwarding), a Wayland socket that is not there, and no display at all
# do not.
set -euo pipefail
source "$(dirname "$0")/../scripts/lib.sh"

[ -n "${DISPLAY:-}" ] || { echo "needs an X server; the test command starts one"; exit 77; }
dead=:77
while [ -e "/tmp/.X11-unix/X${dead#:}" ]; do dead=:$((${dead#:} + 1)); done

fail=0
expect() {
  local want=$1 got=answers
  shift
  env "$@" bash -c 'source "$0"; display_answers' "$(dirname "$0")/../scripts/lib.sh" || got=silent
  [ "$got" = "$want" ] || { echo "$*: $got, not $want"; fail=1; }
}
expect answers WAYLAND_DISPLAY= DISPLAY="$DISPLAY"
expect silent WAYLAND_DISPLAY= DISPLAY="$dead"
expect silent WAYLAND_DISPLAY=wayland-none XDG_RUNTIME_DIR=/nonexistent DISPLAY=
expect silent WAYLAND_DISPLAY= DISPLAY=
exit $fail
