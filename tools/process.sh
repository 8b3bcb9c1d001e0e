# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
# shellcheck shell=bash

# Sourced: what a script's processes share.

# wait_policy: sets wait_seconds, how long a script waits for what it has
# started, in seconds: the tests' one wait policy (cmake/Facts.cmake). A
# wait that is met ends at once; only a fault waits it out. Read when
# first needed, from CMake, which a fresh machine's set-up installs after
# the scripts start.
facts_file=$(cd "$(dirname "${BASH_SOURCE[0]}")/../cmake" && pwd)/Facts.cmake
wait_policy() {
  [ -n "${wait_seconds:-}" ] ||
    wait_seconds=$(($(cmake -DFACT=NEWTON_WAIT_TIMEOUT_MS -P "$facts_file") / 1000))
}

# wait_until COMMAND...: runs COMMAND every tenth of a second until it
# succeeds, at most wait_seconds; its status is whether it did. COMMAND
# runs as a condition, so that it tests each step's status itself.
wait_until() {
  local _
  wait_policy
  for _ in $(seq $((wait_seconds * 10))); do
    if "$@"; then
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# on_exit COMMAND: runs COMMAND when the calling shell exits, before those
# given earlier.
EXIT_COMMANDS=()
on_exit() {
  EXIT_COMMANDS=("$1" "${EXIT_COMMANDS[@]}")
  trap run_exit_commands EXIT
}
run_exit_commands() {
  local command
  for command in "${EXIT_COMMANDS[@]}"; do eval "$command"; done
}

# serve_folder DIR: serves DIR over HTTP on 127.0.0.1, on a free port, until
# the calling shell exits; sets SERVE_URL to its address.
serve_folder() {
  local log
  log=$(mktemp)
  python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$1" >"$log" 2>/dev/null &
  on_exit "kill $! 2>/dev/null || true"
  # Its address as it says it, once it listens.
  local status=0
  wait_until served_url "$log" || status=$?
  rm -f "$log"
  [ "$status" -eq 0 ] || { echo "the HTTP server did not start" >&2; exit 1; }
}

# served_url LOG: SERVE_URL, the address that the HTTP server's LOG says it
# serves at; whether it says one yet.
served_url() {
  SERVE_URL=$(sed -n 's|^Serving HTTP on .* (\([a-z]*:[^ ]*[0-9]\)/) .*|\1|p' "$1")
  [ -n "$SERVE_URL" ]
}
