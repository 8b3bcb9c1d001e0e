# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT

# Sourced: what a script's processes share.

# on_exit COMMAND: runs COMMAND when the calling shell exits, before those
# given earlier.
EXIT_COMMANDS=()
on_exit() {
  EXIT_COMMANDS=("$1" "${EXIT_COMMANDS[@]}")
  trap 'for c in "${EXIT_COMMANDS[@]}"; do eval "$c"; done' EXIT
}
