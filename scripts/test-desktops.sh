#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
#
#   scripts/test-desktops.sh root gnome 12|testing
#   scripts/test-desktops.sh gnome 12|testing
#
# The installed program on the desktop its users run, in a root of that
# Debian release made from Debian's archive (scripts/lib/roots.sh) with the
# desktop's own shell, run headless:
#
#   root DESKTOP RELEASE  makes the root
#   DESKTOP RELEASE       the release's package, from the signed apt
#                         repository that the release's test keeps in
#                         build/release/, installed by apt into a copy of
#                         that root, and the program run there as the
#                         desktop's users run it: started from its menu
#                         entry by the desktop's own launcher, found in the
#                         desktop's own window list, its picture taken by
#                         the desktop's own screenshot service, closed by
#                         the desktop's own close action, the desktop
#                         ended under it
#
# GNOME Shell runs on a virtual monitor (mutter's --headless), on
# Wayland, with Xwayland for X11 programs; --unsafe-mode opens its
# scripting and screenshot interfaces to the test. What each scale and
# way shows is the table `gnome_cases` below, which docs/platforms.md
# gives to users.
#
# Roots need root: run as another user, it skips (tools/assert.sh).
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
source tools/assert.sh
needs_root "the program on GNOME"
source scripts/lib/roots.sh
own_mounts bash "$PWD/scripts/test-desktops.sh" "$@"
source tools/process.sh

usage() {
  echo "usage: scripts/test-desktops.sh [root] gnome 12|testing" >&2
  exit 2
}
start=$SECONDS

# gnome_root RELEASE: ROOT, the root of RELEASE with GNOME Shell, Xwayland
# and the tools its session is driven with (gdbus, gsettings, gtk-launch).
gnome_root() {
  debian_root "$1-gnome" "${suites[$1]}" --made-by "desktop.root.$1-gnome" \
    gnome-shell xwayland dbus libglib2.0-bin libgtk-3-bin
}

# The monitor: wide and high enough for the window enlarged to 200 %
# with its title bar and GNOME's top bar, and no larger, since every
# frame the program shows is composed again in software.
monitor=2880x1620

# The GNOME session of this run: its runtime folder, where the session
# bus's address is kept; what the shell says once it has started: its bus,
# and Xwayland's display with the key to it.
runtime=/tmp/newton-desktop-$$
bus='' x_display='' x_key=''

# in_session COMMAND...: COMMAND in the root, in the desktop's session,
# with the environment that its programs have; the settings in the
# keyfile that gnome_start writes (without dconf's service, gsettings
# would keep them in its own memory).
in_session() {
  bash scripts/in-root.sh "$FRESH" env XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=wayland-0 \
    DBUS_SESSION_BUS_ADDRESS="$bus" DISPLAY="$x_display" XAUTHORITY="$x_key" GSETTINGS_BACKEND=keyfile "$@"
}

# shell_eval JS: what GNOME Shell's own scripting makes of JS, as text
# without quotes or escapes (JS's results here have none).
shell_eval() {
  local out
  # shellcheck disable=SC2310 # one command: its status is tested
  out=$(in_session gdbus call --session -d org.gnome.Shell -o /org/gnome/Shell -m org.gnome.Shell.Eval "$1") ||
    return 1
  [[ $out == "(true, '"*"')" ]] || { echo "GNOME Shell's Eval: $out" >&2; return 1; }
  out=${out#"(true, '"}
  out=${out%"')"}
  # A string comes as JSON: in quotes.
  out=${out#\"}
  printf '%s\n' "${out%\"}"
}

# display_config METHOD ARG...: a call on mutter's display configuration.
display_config() {
  in_session gdbus call --session -d org.gnome.Mutter.DisplayConfig -o /org/gnome/Mutter/DisplayConfig \
    -m "org.gnome.Mutter.DisplayConfig.$1" "${@:2}"
}

# shell_answers: whether GNOME Shell has started and answers on its bus.
shell_answers() {
  [ -f "$runtime/bus" ] || return 1
  bus=$(cat "$runtime/bus")
  # shellcheck disable=SC2310 # a question: its status is the answer
  [ "$(shell_eval 'Main.layoutManager._startingUp' 2>/dev/null)" = false ] || return 1
  # Xwayland's display, the first free one, and the key to it.
  x_display=$(shell_eval "GLib.getenv('DISPLAY')")
  x_key=$(shell_eval "GLib.getenv('XAUTHORITY')")
}

# gnome_start FRACTIONAL: GNOME Shell's session in the root, on a virtual
# monitor; with FRACTIONAL (yes), mutter's scale-monitor-framebuffer
# on, which its fractional scales need. The session's process (D-Bus's,
# which ends with the shell) is session_pid.
gnome_start() {
  rm -rf "$runtime"
  mkdir -m 700 "$runtime"
  bus='' x_display='' x_key=''
  local features='[]'
  [ "$1" != yes ] || features="['scale-monitor-framebuffer']"
  mkdir -p "$FRESH/root/.config/glib-2.0/settings"
  # No animations (a window that opens grows into its place, and a
  # screenshot would show it on its way), and no notifications' banners
  # (one says at the start that the screen cannot be locked, over the
  # window).
  printf '%s\n' '[org/gnome/mutter]' "experimental-features=$features" '[org/gnome/desktop/interface]' \
    'enable-animations=false' '[org/gnome/desktop/notifications]' 'show-banners=false' \
    >"$FRESH/root/.config/glib-2.0/settings/keyfile"
  # shellcheck disable=SC2016 # expanded by the session's shell
  in_session XDG_SESSION_TYPE=wayland dbus-run-session -- \
    bash -c 'echo $$ >"$XDG_RUNTIME_DIR/shell.pid"
      echo "$DBUS_SESSION_BUS_ADDRESS" >"$XDG_RUNTIME_DIR/bus.new" && mv "$XDG_RUNTIME_DIR/bus.new" "$XDG_RUNTIME_DIR/bus"
      exec gnome-shell --wayland --headless --virtual-monitor "$0" --unsafe-mode' "$monitor" \
    >"$runtime.log" 2>&1 &
  session_pid=$!
  # shellcheck disable=SC2310 # a wait whose end is tested
  wait_until shell_answers || { cat "$runtime.log"; abort "GNOME Shell did not start"; }
  shell_eval 'Main.overview.hide()' >/dev/null
}

# gnome_stop: ends the shell, and so its session, if it still runs.
gnome_stop() {
  [ -n "${session_pid:-}" ] || return 0
  kill "$(cat "$runtime/shell.pid")" 2>/dev/null || true
  wait "$session_pid" 2>/dev/null || true
  session_pid=
}

# gnome_scale SCALE: the monitor at SCALE (1, 1.25, 1.5, 2), as the
# desktop's display settings apply it; in logical pixels where mutter can
# lay the screen out so (scale-monitor-framebuffer).
gnome_scale() {
  local state serial layout='{}'
  state=$(display_config GetCurrentState)
  serial=$(sed -n 's/^(uint32 \([0-9]*\),.*/\1/p' <<<"$state")
  [[ $state != *"'supports-changing-layout-mode': <true>"* ]] || layout="{'layout-mode': <uint32 1>}"
  display_config ApplyMonitorsConfig "$serial" 1 "[(0, 0, $1, 0, true, [('Meta-0', '$monitor@60.000', @a{sv} {})])]" \
    "$layout" >/dev/null
}

# The program's window, found by its title in GNOME Shell's list of
# windows: its client (X11 or Wayland), its picture's box in the screen's
# pixels, the height of its title bar, the menu entry the desktop takes it
# for, and its process; "none" while there is none.
window_js="
const T = (typeof Shell !== 'undefined' ? Shell : imports.gi.Shell).WindowTracker.get_default();
const w = global.get_window_actors().map(a => a.meta_window).find(w => w.get_title() === '$(cmake -DFACT=NEWTON_TITLE -P cmake/Facts.cmake)');
if (!w) 'none'; else {
  const f = w.get_frame_rect();
  const p = w.get_client_type() === 0 ? w.get_buffer_rect() : w.frame_rect_to_client_rect(f);
  const k = global.stage.width < ${monitor%x*} ? global.display.get_monitor_scale(0) : 1;
  const app = T.get_window_app(w);
  [w.get_client_type() === 0 ? 'wayland' : 'x11', ...[p.x, p.y, p.width, p.height, p.y - f.y].map(v => Math.round(v * k)),
   app ? app.get_id() : 'none', w.get_pid()].join(' ');
}"

# program_window: sets window to the program's window's facts, whether
# there is one.
program_window() {
  # shellcheck disable=SC2310 # its status is tested
  window=$(shell_eval "$window_js") || return 1
  [ "$window" != none ]
}

# shot_of_window FILE: the screen, as GNOME Shell's screenshot service
# takes it, in FILE.
shot_of_window() {
  in_session gdbus call --session -d org.gnome.Shell -o /org/gnome/Shell/Screenshot \
    -m org.gnome.Shell.Screenshot.Screenshot false false "$1" >/dev/null
}

# idle: whether the program has used no processor time for a fifth of a
# second, as once the picture is drawn; cheaper to ask than a screenshot.
idle() {
  local before after
  before=$(cut -d' ' -f14,15 "/proc/${window##* }/stat") || return 1
  sleep 0.2
  after=$(cut -d' ' -f14,15 "/proc/${window##* }/stat") || return 1
  [ "$before" = "$after" ]
}

# shown: sets shown to what the screen shows in the program's window (tools/
# WindowShot.js), whether it shows the whole picture yet: asked once the
# program is idle.
shown() {
  # shellcheck disable=SC2310 # questions: their status is the answer
  idle && program_window || return 1
  # Its facts now: SDL 3 makes the window twice, the first for a moment.
  read -r -a facts <<<"$window"
  # shellcheck disable=SC2310 # one command: its status is tested
  shot_of_window "$runtime/shot.png" || return 1
  shown=$(node tools/WindowShot.js build "$runtime/shot.png" "${facts[@]:1:4}") || return 1
  [ "$shown" != drawing ]
}

# launch [VARIABLE=VALUE]: the program started from its menu entry by
# GNOME's launcher, with VARIABLE in its environment; its status when it
# ends, as tools/Launched.cpp keeps it, in $runtime/status, its output in
# $runtime/out.
launch() {
  rm -f "$runtime/status"
  (
    status=0
    # shellcheck disable=SC2310 # one command: its status is kept
    in_session "$@" "$PWD/build/tools/launched" newton-fractal gtk-launch "$app_id" \
      >"$runtime/out" 2>"$runtime/err" || status=$?
    echo "$status" >"$runtime/status"
  ) &
  launched=$!
}

# ended: whether the launched program has ended.
ended() {
  [ -f "$runtime/status" ]
}

# window_shown WHAT: waits until GNOME Shell lists the program's window
# (program_window); whether it did before the program ended.
window_shown() {
  # shellcheck disable=SC2310 # a wait whose end is tested
  if wait_until window_or_end && ! ended; then
    return 0
  fi
  fail "$1: GNOME Shell lists no window titled as the program's (its status: $(cat "$runtime/status" 2>/dev/null))"
  cat "$runtime/out" "$runtime/err"
  return 1
}
window_or_end() {
  # shellcheck disable=SC2310 # questions: their status is the answer
  ended || program_window
}

# close_window: the program's window closed as its close button closes
# it, by GNOME's own close action.
close_window() {
  shell_eval "global.get_window_actors().map(a => a.meta_window).filter(w => w.get_pid() === ${window##* }).forEach(w => w.delete(global.get_current_time()))" \
    >/dev/null
}

# expect_ended WHAT STATUS: the program has ended with STATUS.
expect_ended() {
  # shellcheck disable=SC2310 # a wait whose end is tested
  if ! wait_until ended; then
    fail "$1: the program did not end"
    kill "${window##* }" 2>/dev/null || true
    wait_until ended || true
  fi
  wait "$launched" 2>/dev/null || true
  expect "$1: its status" "$(cat "$runtime/status" 2>/dev/null)" "$2"
}

# The cases: the monitor's scale, the environment the program is started
# with (- for none), the client GNOME shows it as, the size of its picture
# in the screen's pixels, and what the screen shows of the picture there
# (tools/WindowShot.js: exact, blocks, or blurred). Debian 12's SDL 2.26
# takes X11 where it can, Xwayland here. Mutter 43 lays the screen out in
# its own pixels, and leaves X11 windows as they are, at whole scales; at
# fractional ones (scale-monitor-framebuffer), it enlarges them by the
# scale, smoothly. A Wayland window that does not scale itself, as SDL 2's
# does not, it enlarges by the scale, smoothly, at every scale.
# shellcheck disable=SC2034 # read by its name: gnome_cases_$release
gnome_cases_12=(
  "1 - x11 1280x720 exact"
  "2 - x11 1280x720 exact"
  "1 SDL_VIDEODRIVER=wayland wayland 1280x720 exact"
  "2 SDL_VIDEODRIVER=wayland wayland 2560x1440 blurred"
  "1.25 - x11 1600x900 blurred"
  "1.5 - x11 1920x1080 blurred"
  "1.25 SDL_VIDEODRIVER=wayland wayland 1600x900 blurred"
  "1.5 SDL_VIDEODRIVER=wayland wayland 1920x1080 blurred"
)
# Debian testing's SDL 3, through sdl2-compat, takes Wayland where the
# compositor offers fifo-v1, as mutter 50 does, and keeps the window's
# 1280 x 720 of the screen's pixels; through Xwayland, mutter leaves it as
# it is at whole scales. At fractional scales the window's place in the
# desktop's own pixels may fall between the screen's, and the picture is
# then resampled: exact or not by where the window opens.
# shellcheck disable=SC2034 # read by its name: gnome_cases_$release
gnome_cases_testing=(
  "1 - wayland 1280x720 exact"
  "2 - wayland 1280x720 exact"
  "1 SDL_VIDEODRIVER=x11 x11 1280x720 exact"
  "2 SDL_VIDEODRIVER=x11 x11 1280x720 exact"
)

# gnome_case SCALE ENVIRONMENT CLIENT SIZE SHOWS: one case, from the start
# to the close by the desktop.
gnome_case() {
  local scale=$1 environment=() client=$3 size=$4 shows=$5 what shown=
  [ "$2" = - ] || environment=("$2")
  what="GNOME at $(awk "BEGIN { print $scale * 100 }") %${environment:+, ${environment[*]}}"
  gnome_scale "$scale"
  launch "${environment[@]}"
  # shellcheck disable=SC2310 # its failure is said
  window_shown "$what" || return 0
  # Its window's facts as they are once the picture is drawn (shown).
  local facts=()
  # shellcheck disable=SC2310 # a wait whose end is tested
  if ! wait_until shown; then
    fail "$what: the screen never showed the whole picture (last: ${shown:-no screenshot})"
  fi
  [ "${#facts[@]}" -eq 8 ] || read -r -a facts <<<"$window"
  echo "=== $what: a ${facts[0]} window, its picture ${facts[3]}x${facts[4]} at ${facts[1]},${facts[2]}," \
    "title bar ${facts[5]} px, taken for ${facts[6]}, showing: ${shown:-nothing}"
  expect "$what: the window's client" "${facts[0]}" "$client"
  expect "$what: its picture's size in the screen's pixels" "${facts[3]}x${facts[4]}" "$size"
  expect "$what: the menu entry GNOME takes it for (its icon)" "${facts[6]}" "$app_id.desktop"
  [ "${facts[5]}" -ge 20 ] || fail "$what: the window has no title bar (${facts[5]} px)"
  [ -z "${shown:-}" ] || expect "$what: what the screen shows" "$shown" "$shows"
  close_window
  expect_ended "$what, closed by GNOME" 0
}

case "${1:-}" in
  root)
    if [ "${2:-}" != gnome ] || [[ ${3:-} != @(12|testing) ]]; then
      usage
    fi
    bash scripts/setup.sh roots
    gnome_root "$3"
    root_or_skip
    echo "=== the Debian $3 root with GNOME Shell, $ROOT: $((SECONDS - start)) s"
    exit 0
    ;;
  gnome) [[ ${2:-} == @(12|testing) ]] || usage ;;
  *) usage ;;
esac
release=$2
app_id=$(cmake -DFACT=NEWTON_APP_ID -P cmake/Facts.cmake)
[ -f "$kept/SHA256SUMS.asc" ] || abort "no signed repository in $kept: scripts/test-release.sh makes it"
[ -x build/tools/launched ] || abort "this machine's build (build/) has no tools/launched: scripts/test.sh makes it"
gnome_root "$release"
root_or_skip
tmp=$(mktemp -d)
# shellcheck disable=SC2016 # expanded when the script exits
on_exit 'gnome_stop; umount -R "$tmp"/root 2>/dev/null || true; rm -rf "$tmp" "$runtime" "$runtime.log"'
fresh_root "$ROOT" "$tmp"
# What the session's services read of the system (systemd's view of its
# processes), and its system bus.
mount --rbind /sys "$FRESH/sys"
add_release_repository "$FRESH"
if ! bash scripts/in-root.sh "$FRESH" bash -c "apt-get update -q ${only_release_repository[*]} &&
  DEBIAN_FRONTEND=noninteractive apt-get install -y newton-fractal" >"$tmp/apt.log" 2>&1; then
  cat "$tmp/apt.log"
  abort "apt did not install newton-fractal from the signed repository"
fi
# shellcheck disable=SC2016 # dpkg-query's fields
echo "=== Debian $(cat "$FRESH/etc/debian_version"): $(bash scripts/in-root.sh "$FRESH" dpkg-query -W \
  -f='${Package} ${Version}; ' newton-fractal gnome-shell xwayland libsdl2-2.0-0)"
# A machine's identity, as installing Debian gives it (D-Bus's library,
# which SDL uses, ends a program that finds none), and its system bus.
bash scripts/in-root.sh "$FRESH" bash -c 'dbus-uuidgen >/etc/machine-id && mkdir -p /run/dbus && dbus-daemon --system --fork'

fractional=no
# The way SDL does not take by itself there.
declare -A other_driver=([12]=wayland [testing]=x11)
declare -n cases=gnome_cases_$release
for case in "${cases[@]}"; do
  read -r -a fields <<<"$case"
  if [[ ${fields[0]} == *.* ]] && [ "$fractional" = no ]; then
    gnome_stop
    fractional=yes
  fi
  [ -n "${session_pid:-}" ] || gnome_start "$fractional"
  gnome_case "${fields[@]}"
done

# Closed while it draws: at once, with status 0.
[ -n "${session_pid:-}" ] || gnome_start no
gnome_scale 1
launch
# shellcheck disable=SC2310 # its failure is said
window_shown "GNOME, closed while drawing" || finish
close_window
expect_ended "GNOME, closed while drawing" 0

# The desktop ended under the program, on each way it takes: its error
# line, status 1.
for environment in - "SDL_VIDEODRIVER=${other_driver[$release]}"; do
  [ -n "${session_pid:-}" ] || gnome_start no
  variables=()
  [ "$environment" = - ] || variables=("$environment")
  launch "${variables[@]}"
  # shellcheck disable=SC2310 # its failure is said
  window_shown "GNOME ended under the program" || finish
  gnome_stop
  what="GNOME ended under the program${variables:+ (${variables[*]})}"
  expect_ended "$what" 1
  line=$(cat "$runtime/out")
  echo "=== $what: \"$line\""
  [[ $line == "Error in CSDL::"* && $line != *$'\n'* ]] || fail "$what: its output is \"$line\", not one error line"
done

finish
echo "=== the program on GNOME Shell, Debian $release: $((SECONDS - start)) s"
