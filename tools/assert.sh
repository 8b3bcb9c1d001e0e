# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
# shellcheck shell=bash

# Sourced by the shell tests: their one vocabulary. A check that fails is
# said and counted, and the test goes on; finish ends it with its verdict.

failures=0

# fail WHAT...: one failure, said.
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# abort WHAT...: one failure that ends the test at once, since nothing
# after it can be checked.
abort() {
  fail "$@"
  finish
}

# expect WHAT GOT WANT: GOT is WANT.
expect() {
  [ "$2" = "$3" ] || fail "$1 is \"$2\", not \"$3\""
}

# expect_quiet WHAT OUTPUT: a checker said nothing.
expect_quiet() {
  [ -z "$2" ] || fail "$1: $2"
}

# skip WHY: the test cannot run here; CTest counts it as skipped (77).
skip() {
  echo "skipped: $*"
  exit 77
}

# needs_root WHAT: skips unless run as root, which roots of other Debian
# releases need, saying WHAT goes unchecked.
needs_root() {
  [ "$(id -u)" -eq 0 ] || skip "not root, and roots need root: $*; the test command as root checks it, as CI runs it"
}

# needs_x: skips without an X server in DISPLAY.
needs_x() {
  [ -n "${DISPLAY:-}" ] || skip "needs an X server; the test command starts one"
}

# finish: ends the test, failed if any check failed.
finish() {
  [ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
}
