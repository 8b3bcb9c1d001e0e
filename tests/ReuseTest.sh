#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
#
#   ReuseTest.sh SOURCE: every file of the project in SOURCE, a clone or an
#   unpacked source archive, states its copyright and license (reuse lint,
#   which leaves out what git ignores, the builds among them).
set -euo pipefail
cd "$1"
source scripts/lib/build.sh
in_tree reuse lint
