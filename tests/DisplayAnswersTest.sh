#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
#
# How scripts/run.sh tells whether it can open a window here: the X server
# in DISPLAY answers; a display where no server listens (a stale
# forwarding), a Wayland socket that is not there, and no display at all
# do not.
set -euo pipefail
shopt -s inherit_errexit
source "$(dirname "$0")/../tools/assert.sh"
needs_x
x_lib=$(dirname "$0")/../scripts/lib/x.sh
dead=:77
while [ -e "/tmp/.X11-unix/X${dead#:}" ]; do dead=:$((${dead#:} + 1)); done

# answers VARIABLE=VALUE...: what display_answers says with this environment.
answers() {
  # shellcheck disable=SC2016 # expanded by the inner shell
  if env "$@" bash -c 'source "$0"; display_answers' "$x_lib"; then echo answers; else echo silent; fi
}
expect "a live X server" "$(answers WAYLAND_DISPLAY= DISPLAY="$DISPLAY")" answers
expect "a dead display" "$(answers WAYLAND_DISPLAY= DISPLAY="$dead")" silent
expect "a missing Wayland socket" "$(answers WAYLAND_DISPLAY=wayland-none XDG_RUNTIME_DIR=/nonexistent DISPLAY=)" silent
expect "no display" "$(answers WAYLAND_DISPLAY= DISPLAY=)" silent
finish
