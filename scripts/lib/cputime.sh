# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
# shellcheck shell=bash

# Sourced: the processor time that a run of the test command, or one of its
# stages, used, counted whole. The shell's own count (times) has only its
# processes and the children they waited for: a browser's helpers and
# Wine's server, which outlive the processes that started them, are not
# among them. A control group of cgroup v2 counts every process in it, and
# every process started there stays in it: where this machine lets the
# shell make one (as root, with cgroup v2 mounted), the count is that
# group's.

# time_group_start NAME: moves this shell, and what it starts from now on,
# into a new control group named after NAME, below its own; nothing where
# none can be made.
time_group_start() {
  local mount own
  time_group=''
  mount=$(awk '$3 == "cgroup2" { print $2; exit }' /proc/mounts 2>/dev/null) || return 0
  own=$(sed -n 's/^0:://p' /proc/self/cgroup 2>/dev/null) || return 0
  [ -n "$mount" ] && [ -n "$own" ] || return 0
  local group=${mount}${own%/}/newton-$1-$BASHPID
  mkdir "$group" 2>/dev/null || return 0
  if echo "$BASHPID" 2>/dev/null >"$group/cgroup.procs"; then
    time_group=$group
  else
    rmdir "$group" 2>/dev/null || true
  fi
}

# time_group_measure: sets time_seconds to the processor seconds used so
# far in the group that time_group_start made, or where it made none, by
# this shell's processes and the children they waited for (times: in this
# shell, not in a command substitution, whose new process has none).
time_group_measure() {
  # shellcheck disable=SC2034 # read by the scripts that source this
  if [ -n "${time_group:-}" ]; then
    time_seconds=$(awk '$1 == "usage_usec" { printf "%.1f\n", $2 / 1e6 }' "$time_group/cpu.stat")
    return
  fi
  local file
  file=$(mktemp)
  times >"$file"
  # The second line: the children's user and system time, as 1m2.345s.
  # shellcheck disable=SC2034 # read by the scripts that source this
  time_seconds=$(awk 'NR == 2 { t = 0; for (i = 1; i <= 2; i++) { split($i, p, /m|s/); t += p[1] * 60 + p[2] }
    printf "%.1f\n", t }' "$file")
  rm -f "$file"
}

# time_group_said: what time_group_measure counts, in words.
time_group_said() {
  if [ -n "${time_group:-}" ]; then
    echo "every process it started"
  else
    echo "its processes and the children they waited for"
  fi
}

# time_group_end: moves what is left in the group (processes that outlive
# the run) to the group above, and removes it.
time_group_end() {
  [ -n "${time_group:-}" ] || return 0
  local pid
  # A process that is ending still counts for a moment.
  for _ in {1..20}; do
    while read -r pid; do
      echo "$pid" >"${time_group%/*}/cgroup.procs" 2>/dev/null || true
    done <"$time_group/cgroup.procs"
    ! rmdir "$time_group" 2>/dev/null || break
    sleep 0.1
  done
  time_group=''
}
