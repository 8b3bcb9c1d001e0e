# Sourced: start_xvfb starts an X server on a free display number, exports
# DISPLAY, and stops the server when the calling shell exits.
start_xvfb() {
  local fifo
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  # -displayfd picks the first free display and writes its number.
  # -noreset: without it the server resets whenever its last client leaves,
  # and refuses connections meanwhile.
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$fifo" 2>/dev/null &
  XVFB_PID=$!
  trap 'kill "$XVFB_PID" 2>/dev/null || true' EXIT
  local number
  read -r -t 30 number <"$fifo" || { echo "Xvfb did not start" >&2; exit 1; }
  rm -f "$fifo"
  export DISPLAY=":$number"
}
