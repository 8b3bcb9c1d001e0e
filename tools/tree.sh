# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
# shellcheck shell=bash

# Sourced, by the scripts and the tests: the project's own files.

# tree_files PATTERN...: the project's files that match, tracked or not,
# each ended by a NUL, in a clone or an unpacked source archive. The
# archive, which is no clone, gets an empty repository of its own, so that
# every file is untracked and the tree's .gitignore still tells the
# project's files from the builds.
tree_files() {
  local list=(ls-files -z --cached --others --exclude-standard "$@")
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git "${list[@]}"
    return
  fi
  local empty status=0
  empty=$(mktemp -d)
  git init -q --bare "$empty"
  GIT_DIR=$empty GIT_WORK_TREE=$PWD git "${list[@]}" || status=$?
  rm -rf "$empty"
  return "$status"
}

# in_clone: whether the tree is a git clone (an unpacked source archive is
# not).
in_clone() {
  git rev-parse --is-inside-work-tree >/dev/null 2>&1
}
