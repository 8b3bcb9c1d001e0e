#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
#
#   scripts/stage.sh NAME COMMAND...
#
# One stage of the test command (tests/stages/CMakeLists.txt): runs
# COMMAND, ends its output with the processor time that the stage used
# (scripts/lib/cputime.sh), and exits with COMMAND's status.
set -uo pipefail
source "$(dirname "$0")/../tools/process.sh"
source "$(dirname "$0")/lib/cputime.sh"
name=$1
shift
time_group_start "$name"
on_exit time_group_end
"$@"
status=$?
time_group_measure
echo "=== processor time: $time_seconds s, $(time_group_said)"
exit "$status"
