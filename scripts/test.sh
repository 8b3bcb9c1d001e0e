#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
#
#   scripts/test.sh [--quick | --native] [--no-skips] [-- CTEST-ARGUMENT...]
#
# Sets up, builds this machine's program and its tests with warnings as
# errors, starts a private X server for its window tests, and runs every
# check with one CTest call: this machine's suite, the tree's checks, and
# (tests/stages/) the other builds, the other platforms' builds and their
# tests, most under emulation, the release made twice and compared, and
# the program in roots of Debian's other releases. docs/testing.md says
# what each stage checks.
#
#   --quick     this machine's build and its tests, and the tree's checks
#               (scripts/lint.sh), nothing else: the loop for a workstation
#   --native    this machine's builds only: that one, then the other builds
#               (clang++, unoptimised, sanitized)
#   --no-skips  a check that was skipped fails the run, as it does under
#               CI (CI set, as CI services set it) or with NEWTON_NO_SKIPS
#               set
#   -- ...      given to CTest as they are: -R debian, say, for those
#               stages alone, and what they need
#
# CTest starts the longest stages first, as many at once as the machine
# has cores, each stage counted as the processors it declares and uses,
# and starts a stage once what it needs is made. A failing stage's whole
# output is shown; every stage's is kept in
# build/Testing/Temporary/LastTest.log. The last line says how long the
# run took, its processor time, and what was skipped and why.
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
source scripts/lib/build.sh
source scripts/lib/x.sh
source scripts/lib/cputime.sh

labels=()
scope=all
no_skips=${NEWTON_NO_SKIPS:-}
[[ ${CI:-false} == @(|false|0) ]] || no_skips=yes
ctest_arguments=()
while [ $# -gt 0 ]; do
  case "$1" in
    --quick) scope=quick labels=(-L '^quick$') ;;
    --native) scope=native labels=(-L '^(quick|native)$') ;;
    --no-skips) no_skips=yes ;;
    --) shift; ctest_arguments=("$@"); break ;;
    *) echo "usage: scripts/test.sh [--quick | --native] [--no-skips] [-- CTEST-ARGUMENT...]" >&2; exit 2 ;;
  esac
  shift
done

start=$SECONDS
time_group_start test
on_exit time_group_end
# Everything the run installs, in one apt transaction, first: no stage
# installs anything (scripts/setup.sh, within a stage, only checks).
if [ "$scope" = all ]; then
  bash scripts/setup.sh test browser release roots platforms
else
  bash scripts/setup.sh test
fi
echo "=== set-up: $((SECONDS - start)) s"
# CTest runs as many checks at once as this machine has processors; the
# stages are told how many (tests/stages/).
jobs=$(job_count)
build build -DNEWTON_TESTS=ON -DNEWTON_WERROR=ON -DNEWTON_STAGES=ON -DNEWTON_STAGE_JOBS="$jobs"
echo "=== build: $((SECONDS - start)) s"

start_xvfb
results=$PWD/build/Testing/results.xml
rm -f "$results"
status=0
# Each check's whole output in the results, which skipped_checks reads.
ctest --test-dir build --output-on-failure --test-output-size-failed 10000000 \
  --test-output-size-passed 10000000 -j"$jobs" \
  --output-junit "$results" ${labels[@]+"${labels[@]}"} ${ctest_arguments[@]+"${ctest_arguments[@]}"} || status=$?

# skipped_checks: each skipped check of the run and the reason it gave
# (its line "skipped: WHY", tools/assert.sh), a tab between them, one a
# line.
skipped_checks() {
  [ -f "$results" ] || return 0
  awk '
    function text(s) {
      gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s); gsub(/&apos;/, "\047", s)
      gsub(/&amp;/, "\\&", s); return s
    }
    /<testcase name="/ { match($0, /name="[^"]*"/); name = substr($0, RSTART + 6, RLENGTH - 7); skipped = 0; why = "" }
    /<skipped / { skipped = 1 }
    { line = $0; sub(/^.*<system-out>/, "", line); sub(/<\/system-out>.*$/, "", line) }
    line ~ /^skipped: / && why == "" { why = text(substr(line, 10)) }
    # CTest did not run it, since a test that makes what it needs failed.
    line ~ /^Failed test dependencies: / && why == "" { why = "not run, as " text(substr(line, 27)) " failed" }
    /<\/testcase>/ && skipped { print text(name) "\t" (why == "" ? "no reason given" : why) }
  ' "$results"
}
skipped=$(skipped_checks)
count=0
[ -z "$skipped" ] || count=$(wc -l <<<"$skipped")
[ "$count" -eq 0 ] || [ -z "$no_skips" ] || status=1
time_group_measure
summary="=== all: $((SECONDS - start)) s, processor time ${time_seconds%.*} s"
if [ "$count" -eq 0 ]; then
  summary+=", nothing skipped"
else
  # The skipped checks by their reason: REASON (CHECK, CHECK); ...
  summary+=", $count skipped$([ -z "$no_skips" ] || echo ", which fails a run under CI or --no-skips"): "
  summary+=$(awk -F '\t' '!($2 in names) { order[++n] = $2 } { names[$2] = names[$2] (names[$2] == "" ? "" : ", ") $1 }
    END { for (i = 1; i <= n; i++) printf "%s%s (%s)", (i > 1 ? "; " : ""), order[i], names[order[i]] }' <<<"$skipped")
fi
[ "$status" -eq 0 ] || summary+=": FAILED"
echo "$summary"
exit "$status"
