# SPDX-FileCopyrightText: 2027 The Newton fractal developers
# SPDX-License-Identifier: MIT
# shellcheck shell=bash

# Sourced: a suite that a stage runs inside it (a build's own CTest
# suite, in another build tree or in a root; a GoogleTest program run
# alone), judged as CTest judges the stage: the suite's failures fail the
# stage, naming each, and, when nothing failed, its skips skip the stage
# (tools/assert.sh's skip), naming each, since a check that did not run
# passed nothing. Run in a root too, where the tree has the same path.

source "$(dirname "${BASH_SOURCE[0]}")/build.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/assert.sh"

# suite_run COMMAND...: runs COMMAND, its output shown and kept in the
# file suite_log names, its status in suite_status: a pipe's status is its
# first failure's, in any caller's shell.
suite_run() {
  local -
  set -o pipefail
  suite_log=$(mktemp)
  suite_status=0
  "$@" 2>&1 | tee "$suite_log" || suite_status=$?
}

# suite_ctest DIR [CTEST-ARGUMENT...]: the CTest suite of the build in
# DIR, with as many jobs as the stage has processors.
suite_ctest() {
  local dir=$1 failed skipped
  shift
  suite_run ctest --test-dir "$dir" --output-on-failure -j"$(job_count)" "$@"
  # CTest's summary lists each test that failed or did not run, as
  # "NUMBER - NAME (WHY) LABEL...": skipped, disabled (declared so), or
  # failed.
  failed=$(sed -n '/ (\(Skipped\|Disabled\))\( .*\)\{0,1\}$/!s/^[[:space:]]*[0-9]* - \([^ ]*\) ([^)]*)\( .*\)\{0,1\}$/\1/p' \
    "$suite_log" | paste -sd' ' || true)
  skipped=$(sed -n 's/^[[:space:]]*[0-9]* - \([^ ]*\) (Skipped)\( .*\)\{0,1\}$/\1/p' "$suite_log" | paste -sd' ' || true)
  rm -f "$suite_log"
  suite_verdict "the tests of $dir" "$suite_status" "$failed" "$skipped"
}

# suite_gtest NAME COMMAND...: COMMAND, a GoogleTest program (through env
# or an emulator too), its tests called NAME in what is said.
suite_gtest() {
  local name=$1 failed skipped
  shift
  suite_run "$@"
  failed=$(sed -n 's/^\[  FAILED  \] \([^ ,]*\)\( (.*)\)\{0,1\}$/\1/p' "$suite_log" | sort -u | paste -sd' ' || true)
  skipped=$(sed -n 's/^\[  SKIPPED \] \([^ ,]*\)\( (.*)\)\{0,1\}$/\1/p' "$suite_log" | sort -u | paste -sd' ' || true)
  rm -f "$suite_log"
  suite_verdict "$name" "$suite_status" "$failed" "$skipped"
}

# suite_test_command WHAT COMMAND...: COMMAND, the test command
# (scripts/test.sh, in a root), called WHAT in what is said: its last
# line names what it skipped, each with its reason.
suite_test_command() {
  local what=$1 summary skipped=''
  shift
  suite_run "$@"
  summary=$(grep '^=== all: ' "$suite_log" | tail -1 || true)
  rm -f "$suite_log"
  [[ ! $summary =~ ,\ [0-9]+\ skipped ]] || skipped=${summary#*skipped*: }
  suite_verdict "$what" "$suite_status" "" "$skipped"
}

# suite_verdict WHAT STATUS FAILED SKIPPED: ends the stage as the suite's
# run ended: failed, with the names of the tests that failed, if any
# failed or the run ended other than with 0 (or a check of the stage's
# own failed before: tools/assert.sh's finish); skipped, naming them, if
# any was skipped; else it returns.
suite_verdict() {
  local what=$1 status=$2 failed=$3 skipped=$4
  if [ "$status" -ne 0 ] || [ -n "$failed" ]; then
    echo "FAILED: $what: ${failed:-the run ended with status $status}"
    exit 1
  fi
  [ -z "$skipped" ] || { finish; skip "$what: $skipped skipped"; }
}
