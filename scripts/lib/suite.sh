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

# suite_ctest DIR [CTEST-ARGUMENT...]: the CTest suite of the build in
# DIR, with as many jobs as the stage has processors.
suite_ctest() {
  # A pipe's status is its first failure's, in a caller's shell too.
  local -
  set -o pipefail
  local dir=$1 log status=0 failed skipped
  shift
  log=$(mktemp)
  ctest --test-dir "$dir" --output-on-failure -j"$(job_count)" "$@" 2>&1 | tee "$log" || status=$?
  # CTest's summary lists each test that failed or did not run, as
  # "NUMBER - NAME (WHY)": skipped, disabled (declared so), or failed.
  failed=$(sed -n '/ (\(Skipped\|Disabled\))$/!s/^[[:space:]]*[0-9]* - \([^ ]*\) ([^)]*)$/\1/p' "$log" |
    paste -sd' ' || true)
  skipped=$(sed -n 's/^[[:space:]]*[0-9]* - \([^ ]*\) (Skipped)$/\1/p' "$log" | paste -sd' ' || true)
  rm -f "$log"
  suite_verdict "the tests of $dir" "$status" "$failed" "$skipped"
}

# suite_gtest NAME COMMAND...: COMMAND, a GoogleTest program (through env
# or an emulator too), its tests called NAME in what is said.
suite_gtest() {
  # A pipe's status is its first failure's, in a caller's shell too.
  local -
  set -o pipefail
  local name=$1 log status=0 failed skipped
  shift
  log=$(mktemp)
  "$@" 2>&1 | tee "$log" || status=$?
  failed=$(sed -n 's/^\[  FAILED  \] \([^ ,]*\)\( (.*)\)\{0,1\}$/\1/p' "$log" | sort -u | paste -sd' ' || true)
  skipped=$(sed -n 's/^\[  SKIPPED \] \([^ ,]*\)\( (.*)\)\{0,1\}$/\1/p' "$log" | sort -u | paste -sd' ' || true)
  rm -f "$log"
  suite_verdict "$name" "$status" "$failed" "$skipped"
}

# suite_test_command WHAT COMMAND...: COMMAND, the test command
# (scripts/test.sh, in a root), called WHAT in what is said: its last
# line names what it skipped, each with its reason.
suite_test_command() {
  # A pipe's status is its first failure's, in a caller's shell too.
  local -
  set -o pipefail
  local what=$1 log status=0 summary skipped=''
  shift
  log=$(mktemp)
  "$@" 2>&1 | tee "$log" || status=$?
  summary=$(grep '^=== all: ' "$log" | tail -1 || true)
  rm -f "$log"
  [[ ! $summary =~ ,\ [0-9]+\ skipped ]] || skipped=${summary#*skipped*: }
  suite_verdict "$what" "$status" "" "$skipped"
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
