#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
#
#   ReuseTest.sh SOURCE: every file of the project in SOURCE, a clone or an
#   unpacked source archive, states its copyright and license (reuse lint).
set -euo pipefail
shopt -s inherit_errexit
cd "$1"
source scripts/lib/build.sh
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  exec reuse lint
fi
# An unpacked source archive is no clone, and reuse, which leaves out what
# git ignores only in one, would read the builds too: it reads a copy of
# the project's files instead.
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
tree_files . | xargs -0 cp --parents -t "$copy"
reuse --root "$copy" lint
