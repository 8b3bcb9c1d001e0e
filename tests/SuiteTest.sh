#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Newton fractal developers
# SPDX-License-Identifier: MIT
#
#   SuiteTest.sh WINDOW-TESTS
#
# How a stage judges a suite that it runs inside it (scripts/lib/suite.sh):
# a real CTest run of a small project, labelled as the project's tests
# are, and the project's own window tests, which skip without a program
# to look at. A failure fails the stage and a skip skips it, each named;
# a suite that passes lets the stage go on.
set -euo pipefail
shopt -s inherit_errexit
source "$(dirname "$0")/../tools/assert.sh"
suite_lib=$(dirname "$0")/../scripts/lib/suite.sh
window_tests=${1:?usage: SuiteTest.sh WINDOW-TESTS}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# project RESULT...: a CTest project in $tmp/RESULTS whose tests end as
# said (pass, skip or fail), each labelled; prints its build folder.
project() {
  local dir result
  dir=$tmp/$(IFS=-; echo "$*")
  mkdir -p "$dir"
  {
    echo 'cmake_minimum_required(VERSION 3.16)'
    echo 'project(suite NONE)'
    echo 'enable_testing()'
    for result in "$@"; do
      case "$result" in
        pass) echo 'add_test(NAME Group.Passes COMMAND true)' ;;
        skip) echo 'add_test(NAME Group.Skips COMMAND sh -c "exit 77")'
          echo 'set_tests_properties(Group.Skips PROPERTIES SKIP_RETURN_CODE 77)' ;;
        fail) echo 'add_test(NAME Group.Fails COMMAND false)' ;;
      esac
    done
    echo 'get_property(tests DIRECTORY PROPERTY TESTS)'
    # shellcheck disable=SC2016 # CMake's variable, in the CMake file
    echo 'set_tests_properties(${tests} PROPERTIES LABELS "quick;no-display")'
  } >"$dir/CMakeLists.txt"
  cmake -S "$dir" -B "$dir/build" >/dev/null
  echo "$dir/build"
}

# verdict FUNCTION ARGUMENT...: the stage's status and its last line, as
# the suite helper ends or lets it go on.
verdict() {
  local status=0 out
  # shellcheck disable=SC2016 # expanded by the inner shell
  out=$(bash -c 'set -euo pipefail; source "$0"; "$@"; echo "went on"' "$suite_lib" "$@" 2>&1) || status=$?
  echo "$status: $(tail -1 <<<"$out")"
}

passes=$(project pass)
skips=$(project pass skip)
fails=$(project pass skip fail)
expect "a CTest suite that passes" "$(verdict suite_ctest "$passes")" "0: went on"
expect "a CTest suite with a skip" "$(verdict suite_ctest "$skips")" \
  "77: skipped: the tests of $skips: Group.Skips skipped"
expect "a CTest suite with a failure and a skip" "$(verdict suite_ctest "$fails")" \
  "1: FAILED: the tests of $fails: Group.Fails"
expect "GoogleTest's skipped tests" \
  "$(verdict suite_gtest "the window tests" env -u NEWTON_WINDOWS_PROGRAM "$window_tests" --gtest_filter='WineTest.*')" \
  "77: skipped: the window tests: WineTest.FailedStartReportsAndExits WineTest.ShowsTheFinishedPictureAndClosesOnRequest skipped"
expect "GoogleTest's failed run" "$(verdict suite_gtest "the window tests" false)" \
  "1: FAILED: the window tests: the run ended with status 1"
expect "the test command's skips" \
  "$(verdict suite_test_command "the quick loop" echo "=== all: 9 s, processor time 9 s, 1 skipped: not root (debian.x)")" \
  "77: skipped: the quick loop: not root (debian.x) skipped"
expect "the test command that skipped nothing" \
  "$(verdict suite_test_command "the quick loop" echo "=== all: 9 s, processor time 9 s, nothing skipped")" "0: went on"
finish
