#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
#
#   ReuseTest.sh SOURCE: every file of the project in SOURCE, a clone or an
#   unpacked source archive, states its copyright and license (reuse lint).
set -euo pipefail
shopt -s inherit_errexit
cd "$1"
source tools/tree.sh
# reuse reads the copy of the project's files: an unpacked source archive
# is no clone, where reuse would read the builds too, and in a clone the
# stages beside this test make build folders while it reads, which it
# finds ignored only if they existed when it started.
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
tree_files . | xargs -0 cp --parents -t "$copy"
reuse --root "$copy" lint
