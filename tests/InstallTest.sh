#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
#
# What a user installs.
#   InstallTest.sh tree BUILD APP_ID: the installed tree under a temporary
#     prefix holds exactly the program, its menu entry, icons, metainfo,
#     manual page, copyright and changelog; the entry, the metainfo and the
#     manual page pass their checkers without a remark. (The Debian
#     packages are checked as they ship: scripts/test-debian-package.sh.)
set -euo pipefail
shopt -s inherit_errexit
source "$(dirname "$0")/../tools/assert.sh"

mode=$1 build=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

case "$mode" in
tree)
  id=$3
  cmake --install "$build" --prefix "$tmp" >/dev/null
  (cd "$tmp" && find . -type f -o -type l | sort) >"$tmp.got"
  sort >"$tmp.want" <<LIST
./bin/newton-fractal
./share/applications/$id.desktop
./share/doc/newton-fractal/changelog.gz
./share/doc/newton-fractal/copyright
./share/icons/hicolor/128x128/apps/$id.png
./share/icons/hicolor/128x128/apps/newton-fractal.png
./share/icons/hicolor/256x256/apps/$id.png
./share/icons/hicolor/256x256/apps/newton-fractal.png
./share/icons/hicolor/48x48/apps/$id.png
./share/icons/hicolor/48x48/apps/newton-fractal.png
./share/man/man1/newton-fractal.1.gz
./share/metainfo/$id.metainfo.xml
LIST
  diff -u "$tmp.want" "$tmp.got"
  rm -f "$tmp.want" "$tmp.got"
  for size in 48 128 256; do
    identify -format '%wx%h\n' "$tmp/share/icons/hicolor/${size}x$size/apps/$id.png" | grep -qx "${size}x$size"
    # The same icon by the window's class, for desktops that look it up so.
    expect "the ${size}px icon by the window's class" \
      "$(readlink "$tmp/share/icons/hicolor/${size}x$size/apps/newton-fractal.png")" "$id.png"
  done
  expect_quiet desktop-file-validate "$(desktop-file-validate "$tmp/share/applications/$id.desktop" 2>&1)"
  # AppStream 1.0 asks for the developer's tag, which Debian 12's 0.16 does
  # not know yet: there, that is the one remark allowed.
  if ! remarks=$(appstreamcli validate --no-net --strict "$tmp/share/metainfo/$id.metainfo.xml" 2>&1); then
    expect_quiet "appstreamcli validate" "$(grep -E '^[EWI]: ' <<<"$remarks" | grep -v ': unknown-tag developer$')"
  fi
  grep -q '<project_license>MIT</project_license>' "$tmp/share/metainfo/$id.metainfo.xml"
  # man prints what it would warn of on standard error.
  expect_quiet "man --warnings" \
    "$(LC_ALL=C MANWIDTH=80 man --warnings -l "$tmp/share/man/man1/newton-fractal.1.gz" 2>&1 >/dev/null)"
  ;;
esac
finish
