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

# serve_folder DIR: serves DIR over HTTP on 127.0.0.1, on a free port, until
# the calling shell exits; sets SERVE_URL to its address.
serve_folder() {
  local log port=
  log=$(mktemp)
  python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$1" >"$log" 2>/dev/null &
  SERVE_PID=$!
  on_exit 'kill "$SERVE_PID" 2>/dev/null || true'
  for _ in $(seq 300); do
    port=$(sed -n 's/^Serving HTTP on .* port \([0-9]*\) .*/\1/p' "$log")
    [ -z "$port" ] || break
    sleep 0.1
  done
  rm -f "$log"
  [ -n "$port" ] || { echo "the HTTP server did not start" >&2; exit 1; }
  SERVE_URL=http://127.0.0.1:$port
}
