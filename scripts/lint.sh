#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
#
#   scripts/lint.sh [format | tidy | shell | js]...
#   scripts/lint.sh tidy-configure NAME... | tidy-source NAME...
#
# The tree's own checks, each configured in the tree, all four without an
# argument: the C and C++ format (clang-format, .clang-format), clang-tidy on
# every C++ source of this machine's build (.clang-tidy), shellcheck on
# every shell script (.shellcheckrc) and ESLint on the JavaScript
# (eslint.config.js). Every finding is printed as FILE:LINE:COLUMN and
# what is wrong; any finding fails the run. Installs nothing: the test
# command's set-up does (scripts/setup.sh test).
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
source scripts/lib/build.sh
source scripts/lib/node.sh

checks=("$@")
[ ${#checks[@]} -gt 0 ] || checks=(format tidy shell js)

# format: every C and C++ file as clang-format writes it (SDL's changes in
# the style of their own folder's .clang-format).
lint_format() {
  tree_files '*.cpp' '*.c' '*.h' | xargs -0 clang-format --dry-run --Werror
}

# tidy [NAME...]: clang-tidy on each translation unit of this machine's
# build, or those whose sources are NAME.cpp, one after another (the test
# command runs each as a test of its own, side by side). It
# reads its own configure-only copy of the build (build-tidy/): the build
# compiles GoogleTest's header once with g++, and clang cannot read g++'s
# precompiled header.
# Each check takes a pass over every header a source includes, GoogleTest's
# among them: about ten seconds a test source. So a source is not read
# again while it and every file it included are what they were when it
# passed, and its command, clang-tidy and its configuration too, in
# whichever clone: a file named by the digest of those three lists the
# digests of the files, kept in the user's cache folder and forgotten after
# 30 days unused. Checking the list reads the files, not the text a
# preprocessor would make of them, which takes a second a test source.
lint_tidy() {
  local dir=build-tidy passed=$newton_cache/clang-tidy-passed
  local files index name indices=() report
  # Alone, it makes the side build first; in the test command, its test
  # lint.tidy.configure did.
  [ $# -gt 0 ] || tidy_configure
  mapfile -t files < <(jq -r '.[].file' "$dir/compile_commands.json")
  for index in "${!files[@]}"; do
    name=$(basename "${files[index]}" .cpp)
    [ $# -eq 0 ] || [[ " $* " == *" $name "* ]] || continue
    indices+=("$index")
  done
  [ ${#indices[@]} -gt 0 ] || { echo "no source named $* in $dir/compile_commands.json"; return 1; }
  for index in "${indices[@]}"; do
    tidy_one "$dir" "$passed" "$index"
  done
  local found=()
  for index in "${indices[@]}"; do
    [ ! -e "$dir/found/$index" ] || found+=("$dir/found/$index")
  done
  [ ${#found[@]} -gt 0 ] || return 0
  # A header's findings come once from each source that includes it; a
  # source that ended without any says what it did say.
  for report in "${found[@]}"; do
    grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error):' "$report" || cat "$report"
  done | sed "s|^$PWD/||" | sort -u
  return 1
}

# tidy_configure [NAME...]: build-tidy/, the configure-only copy of the
# build whose compile database clang-tidy reads; with the NAMEs of the
# sources that the test command checks, each a test of its own, it fails
# for a source of the database that is not among them, which would go
# unchecked.
tidy_configure() {
  local dir=build-tidy passed=$newton_cache/clang-tidy-passed version unchecked
  if ! version=$(clang-tidy --version 2>&1); then
    echo "clang-tidy does not run here (scripts/setup.sh test installs it): $version"
    return 1
  fi
  # A copied or moved tree brings a side build that names the old folder's
  # files: it is made afresh, never read.
  if [ -f "$dir/CMakeCache.txt" ] &&
    [ "$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$dir/CMakeCache.txt")" != "$PWD" ]; then
    echo "$dir/ was made for another folder: made afresh"
    rm -rf "$dir"
  fi
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DNEWTON_TESTS=ON \
    -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
  mkdir -p "$passed" "$dir/found"
  find "$passed" -type f -mtime +30 -delete
  rm -f "$dir"/found/*
  [ $# -gt 0 ] || return 0
  unchecked=$(jq -r '.[].file' "$dir/compile_commands.json" | xargs -n1 basename | sed 's/\.cpp$//' |
    grep -v -x -F "$(printf '%s\n' "$@")" || true)
  [ -z "$unchecked" ] || { echo "sources that no lint.tidy test checks: $unchecked"; return 1; }
}

# tidy_one DIR PASSED INDEX: the INDEXth source of DIR's compile database,
# unless PASSED says it passed as it is.
tidy_one() {
  local dir=$1 passed=$2 index=$3 entry file directory command list new
  # Until it has passed, the source counts as found wanting.
  echo "source $index of $dir/compile_commands.json: clang-tidy did not finish" >"$dir/found/$index"
  entry=$(jq -c ".[$index]" "$dir/compile_commands.json")
  file=$(jq -r .file <<<"$entry")
  directory=$(jq -r .directory <<<"$entry")
  command=$(jq -r .command <<<"$entry")
  # The tree's own folder is left out: another clone of the same commit
  # passes as this one does.
  list=$passed/$({
    clang-tidy --version
    cat .clang-tidy
    echo "$command"
  } | sed "s|$PWD/||g" | sha256sum | cut -c1-64)
  new=$list.$BASHPID
  if [ -f "$list" ] && sha256sum --check --quiet --status "$list" 2>/dev/null; then
    rm "$dir/found/$index"
    touch "$list"
  elif clang-tidy -p "$dir" --quiet "$file" >"$dir/found/$index" 2>&1; then
    # The source and every file it includes (the compiler's -M), with
    # their digests, the tree's by their paths in it.
    (cd "$directory" && eval "$(sed -E 's/ -o [^ ]+//' <<<"$command") -M -MT source -MF -" |
      sed 's/\\$//' | tr -s ' ' '\n' | grep -v -x -e 'source:' -e '' | xargs realpath -s -- |
      xargs sha256sum --) | sed "s|  $PWD/|  |" >"$new" &&
      mv "$new" "$list" && rm "$dir/found/$index" ||
      echo "source $index of $dir/compile_commands.json: passed, but what it includes could not be listed" \
        >"$dir/found/$index"
  fi
}

# shell: every shell script, with the files it sources, all of them the
# tree's. As clang-tidy's, a pass is kept in the user's cache folder, named
# by the digest of shellcheck, its configuration and every script, and
# they are not read again while all are the same bytes.
lint_shell() {
  local passed=$newton_cache/shellcheck-passed key
  key=$({
    shellcheck --version
    cat .shellcheckrc
    tree_files '*.sh' .ci/run | xargs -0 sha256sum --
  } | sha256sum | cut -c1-64)
  mkdir -p "$passed"
  find "$passed" -type f -mtime +30 -delete
  if [ -e "$passed/$key" ]; then
    touch "$passed/$key"
    return
  fi
  tree_files '*.sh' .ci/run | xargs -0 shellcheck --external-sources --format=gcc
  touch "$passed/$key"
}

# js: the JavaScript, the page's script in its template, and the service
# worker as the build writes it from its template, beside two files for it
# to list.
lint_js() {
  local web=build/lint-web
  rm -rf "$web"
  mkdir -p "$web"
  touch "$web/index.html" "$web/newton-fractal.js"
  cmake -DTEMPLATE=packaging/web/service-worker.js.in -DWEB_DIR="$web" -P cmake/ServiceWorker.cmake
  node_packages >/dev/null
  npx --no-install eslint --format json eslint.config.js tests/*.js tools/*.js bench/*.js \
    packaging/web/index.html.in packaging/web/zero-delay-sleep.js "$web/service-worker.js" |
    jq -r --arg root "$PWD/" '.[] | (.filePath | ltrimstr($root)) as $file | .messages[]
      | "\($file):\(.line // 0):\(.column // 0): error: \(.message) [\(.ruleId // "eslint")]"'
}

# The test command's way to clang-tidy: the side build made once, then
# the sources named.
case "${1:-}" in
  tidy-configure | tidy-source)
    start=$SECONDS
    what=$1
    shift
    # shellcheck disable=SC2154 # set by the trap itself
    trap 'status=$?; [ "$status" -eq 0 ] || echo "=== lint $what: FAILED ($((SECONDS - start)) s)"' EXIT
    if [ "$what" = tidy-configure ]; then
      tidy_configure "$@"
    else
      lint_tidy "$@"
    fi
    echo "=== lint $what $*: no findings ($((SECONDS - start)) s)"
    exit 0 ;;
esac
for check in "${checks[@]}"; do
  case "$check" in
    format | tidy | shell | js) ;;
    *) echo "usage: scripts/lint.sh [format | tidy | shell | js]... | tidy-configure NAME... | tidy-source NAME..." >&2
      exit 2 ;;
  esac
done
# One check: its function runs as the script itself, so that its first
# failing command ends it. Several: each in a process of its own.
if [ ${#checks[@]} -eq 1 ]; then
  start=$SECONDS
  # shellcheck disable=SC2154 # set by the trap itself
  trap 'status=$?; [ "$status" -eq 0 ] || echo "=== lint ${checks[0]}: FAILED ($((SECONDS - start)) s)"' EXIT
  case "${checks[0]}" in
    format) lint_format ;;
    tidy) lint_tidy ;;
    shell) lint_shell ;;
    js) lint_js ;;
  esac
  echo "=== lint ${checks[0]}: no findings ($((SECONDS - start)) s)"
  exit 0
fi
status=0
for check in "${checks[@]}"; do
  bash "$0" "$check" || { echo "=== lint $check: FAILED"; status=1; }
done
exit "$status"
