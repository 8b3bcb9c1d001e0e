#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
#
# What Explorer shows of the Windows program, and what Windows reads of it
# before it starts it.
#   WindowsResourceTest.sh EXE ICO VERSION: EXE carries the icon ICO, every
#   size of it, version information that names VERSION, the product, the
#   copyright and the license, and a well-formed manifest that declares
#   per-monitor DPI awareness (version 2, and the older element), Windows 10
#   and 11, UTF-8 as its code page and that it runs as its user.
set -euo pipefail
shopt -s inherit_errexit
source "$(dirname "$0")/../tools/assert.sh"

exe=$1 ico=$2 version=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

wrestool -l "$exe" >"$tmp/list"
grep -q 'type=group_icon' "$tmp/list" || fail "no icon among: $(cat "$tmp/list")"
grep -q 'type=version' "$tmp/list" || fail "no version information among: $(cat "$tmp/list")"
grep -q -- '--type=24 --name=1 ' "$tmp/list" || fail "no manifest among: $(cat "$tmp/list")"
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

# The manifest: the one Windows reads at a process's start (resource 1 of
# type 24), read as Windows reads it, its elements by their namespaces.
wrestool -x --raw --type=24 --name=1 "$exe" >"$tmp/manifest"
xmllint --noout "$tmp/manifest" || fail "the manifest is not well-formed XML"
declared() {
  xmllint --xpath "string($1)" "$tmp/manifest" 2>/dev/null || true
}
asm='*[local-name()="assembly" and namespace-uri()="urn:schemas-microsoft-com:asm.v1"]'
v3='namespace-uri()="urn:schemas-microsoft-com:asm.v3"'
settings="/$asm/*[local-name()=\"application\" and $v3]/*[local-name()=\"windowsSettings\" and $v3]"
setting() {
  # The namespace by its path: the scheme in front of it is no web address
  # to fetch.
  declared "$settings/*[local-name()=\"$1\" and contains(namespace-uri(), \"schemas.microsoft.com/SMI/$2/WindowsSettings\")]"
}
expect "dpiAwareness" "$(setting dpiAwareness 2016)" PerMonitorV2
expect "dpiAware" "$(setting dpiAware 2005)" true/pm
expect "activeCodePage" "$(setting activeCodePage 2019)" UTF-8
compatibility='namespace-uri()="urn:schemas-microsoft-com:compatibility.v1"'
# One Id names both Windows 10 and Windows 11.
expect "supportedOS" "$(declared "/$asm/*[local-name()=\"compatibility\" and $compatibility]/*[local-name()=\"application\" and $compatibility]/*[local-name()=\"supportedOS\" and $compatibility]/@Id")" \
  "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"
expect "requestedExecutionLevel" "$(declared "/$asm/*[local-name()=\"trustInfo\" and $v3]//*[local-name()=\"requestedExecutionLevel\"]/@level")" asInvoker
finish
