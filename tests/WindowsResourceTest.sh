#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
#
# What Explorer shows of the Windows program.
#   WindowsResourceTest.sh EXE ICO VERSION: EXE carries the icon ICO, every
#   size of it, and version information that names VERSION, the product,
#   the copyright and the license.
set -euo pipefail
source "$(dirname "$0")/assert.sh"

exe=$1 ico=$2 version=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

wrestool -l "$exe" >"$tmp/list"
grep -q 'type=group_icon' "$tmp/list" || fail "no icon among: $(cat "$tmp/list")"
grep -q 'type=version' "$tmp/list" || fail "no version information among: $(cat "$tmp/list")"
finish

# The icon comes back whole: wrestool rebuilds the .ico from the resources
# (and pads its end).
wrestool -x --type=group_icon -o "$tmp/got.ico" "$exe"
cmp -n "$(stat -c %s "$ico")" "$ico" "$tmp/got.ico"
icotool -l "$tmp/got.ico" | grep -q -- '--width=256 --height=256' || fail "no 256-pixel icon"

# The strings of the version resource are UTF-16, each value after its name.
wrestool -x --raw --type=version "$exe" | strings -el >"$tmp/version"
value() { grep -A1 -x "$1" "$tmp/version" | tail -1; }
for pair in "ProductName|Newton Fractal" "ProductVersion|$version" "FileVersion|$version" \
  "OriginalFilename|newton-fractal.exe" \
  "LegalCopyright|Copyright (c) 2026 The Newton fractal developers. MIT License."; do
  expect "${pair%%|*}" "$(value "${pair%%|*}")" "${pair#*|}"
done
finish
