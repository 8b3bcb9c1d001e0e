#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
#
# The Windows setup program's whole life under Wine, in a fresh prefix, for
# every user (/AllUsers) and for one (/CurrentUser): a silent install puts
# exactly the program's files, a Start-menu shortcut and one uninstall
# entry with its values in place; the installed program shows the exact
# picture on the X server and ends with status 0 after a close request; an
# upgrade keeps the one entry; a silent uninstall leaves no file, shortcut
# or entry of its own, and nothing of the user's is removed.
#
# The installed program is the Windows zip's, byte for byte, whose window
# the Wine tests watch with the renderer that SDL picks there: Direct3D,
# which Wine draws through OpenGL in software, 15 s a picture. The
# installed copy shows its picture with SDL's software renderer, in 1 s.
#
#   NEWTON_WINDOWS_PROGRAM=ZIP/newton-fractal.exe NEWTON_WINDOWS_SETUP=SETUP.exe \
#     tests/InstallerTest.sh CAPTURE VERSION
#
# CAPTURE is the capture tool (tools/CaptureWindow.cpp). Skips (77) without
# an X server or without the zip's program and a setup program named. With
# NEWTON_AUTHENTICODE_CA, the authority of a signed release's certificate
# (PEM), the installed program and the uninstaller it left on disk must
# carry signatures that osslsigncode verifies against it.
set -euo pipefail
shopt -s inherit_errexit
source "$(dirname "$0")/../tools/assert.sh"
source "$(dirname "$0")/../scripts/lib/wine.sh"
source "$(dirname "$0")/../scripts/lib/x.sh"
capture=$1 version=$2 setup=${NEWTON_WINDOWS_SETUP:-} program=${NEWTON_WINDOWS_PROGRAM:-}
authority=${NEWTON_AUTHENTICODE_CA:-}
needs_x
{ [ -n "$setup" ] && [ -n "$program" ]; } ||
  skip "no setup program or zip's program named; scripts/test-windows.sh names them"

prefix=$(mktemp -d)
# shellcheck disable=SC2016 # expanded when the script exits
on_exit 'rm -rf "$prefix"'
# One server for the prefix, all along: each program and query finds it
# up, with Wine's services, rather than waiting for it to end after each
# and starting it again.
start_wine "$prefix"

# run PROGRAM ARG...: a Windows program, which must exit with status 0.
run() {
  local status=0
  "$wine" "$@" </dev/null >/dev/null 2>&1 || status=$?
  [ "$status" -eq 0 ] || fail "$* exited with status $status"
}

# windows_path VARIABLE: a folder that Windows names by the variable.
windows_path() {
  "$wine" cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'
}

# reg_key KEY: every value of the key as reg shows it, read at once: each
# reg is a Wine process of its own, which takes most of a second to start.
reg_key() {
  "$wine" reg query "$1" 2>/dev/null | tr -d '\r' || true
}

# reg_value VALUES NAME: the data of NAME among a key's VALUES (reg_key),
# as reg shows it (a DWORD as 0x…); nothing when the key or value is
# missing.
reg_value() {
  awk -v name="$2" '$1 == name { $1 = ""; $2 = ""; sub(/^ +/, ""); print }' <<<"$1"
}

key='Software\Microsoft\Windows\CurrentVersion\Uninstall\NewtonFractal'

# uninstalled: whether nothing of the program's is left for this mode: no
# shortcut, no entry, and its folder gone, or, for one user, holding only
# the user's file.
uninstalled() {
  [ ! -e "$shortcut" ] || return 1
  if [ "$mode" = AllUsers ]; then
    [ ! -e "$dir" ] || return 1
  else
    [ "$(ls "$dir" 2>/dev/null)" = notes.txt ] || return 1
  fi
  [ -z "$(reg_value "$(reg_key "$hive\\$key")" DisplayName)" ]
}

zipped=(LICENSE README.txt SDL2.dll THIRD-PARTY-NOTICES.txt newton-fractal.exe)
files=$(printf '%s\n' "${zipped[@]}" uninstall.exe | LC_ALL=C sort)

for mode in AllUsers CurrentUser; do
  echo "=== /$mode"
  if [ "$mode" = AllUsers ]; then
    hive=HKLM other=HKCU
    folder='C:\Program Files\Newton Fractal'
    menu="$(windows_path ProgramData)\\Microsoft\\Windows\\Start Menu\\Programs"
  else
    hive=HKCU other=HKLM
    folder="$(windows_path LOCALAPPDATA)\\Programs\\Newton Fractal"
    menu="$(windows_path APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs"
  fi
  dir=$("$wine" winepath -u "$folder" 2>/dev/null)
  shortcut=$("$wine" winepath -u "$menu\\Newton Fractal.lnk" 2>/dev/null)

  run "$setup" /S "/$mode"
  expect "the installed files" "$(ls "$dir" 2>/dev/null)" "$files"
  [ -f "$shortcut" ] || fail "no Start-menu shortcut $menu\\Newton Fractal.lnk"
  entry=$(reg_key "$hive\\$key")
  expect DisplayName "$(reg_value "$entry" DisplayName)" "Newton Fractal"
  expect DisplayVersion "$(reg_value "$entry" DisplayVersion)" "$version"
  expect Publisher "$(reg_value "$entry" Publisher)" "The Newton fractal developers"
  expect DisplayIcon "$(reg_value "$entry" DisplayIcon)" "$folder\\newton-fractal.exe"
  expect InstallLocation "$(reg_value "$entry" InstallLocation)" "$folder"
  expect UninstallString "$(reg_value "$entry" UninstallString)" "\"$folder\\uninstall.exe\" /$mode"
  expect QuietUninstallString "$(reg_value "$entry" QuietUninstallString)" "\"$folder\\uninstall.exe\" /$mode /S"
  expect NoModify "$(reg_value "$entry" NoModify)" 0x1
  expect NoRepair "$(reg_value "$entry" NoRepair)" 0x1
  size=$(reg_value "$entry" EstimatedSize)
  { [[ $size =~ ^0x[0-9a-f]+$ ]] && [ $((size)) -ge 1024 ]; } || fail "EstimatedSize is \"$size\" (KB)"
  expect "the entry in $other" "$(reg_value "$(reg_key "$other\\$key")" DisplayName)" ""

  for file in "${zipped[@]}"; do
    cmp -s "$dir/$file" "$(dirname "$program")/$file" || fail "the installed $file is not the zip's"
  done
  # shellcheck disable=SC2310 # the check: it returns its own failures
  SDL_RENDER_DRIVER=software show_finished "$capture" "$prefix/window.ppm" "$wine" "$dir/newton-fractal.exe" ||
    fail "the installed program did not show the picture and close cleanly"

  # An upgrade over it: the same one entry, the same files.
  run "$setup" /S "/$mode"
  entries=$("$wine" reg query "$hive\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall" /s 2>/dev/null |
    tr -d '\r' | grep -c 'DisplayName *REG_SZ *Newton Fractal$' || true)
  expect "the number of uninstall entries after an upgrade" "$entries" 1
  expect "the files after an upgrade" "$(ls "$dir" 2>/dev/null)" "$files"

  if [ -n "$authority" ]; then
    for signed in newton-fractal.exe uninstall.exe; do
      osslsigncode verify -CAfile "$authority" -in "$dir/$signed" >/dev/null 2>&1 ||
        fail "the installed $signed carries no signature that the authority verifies"
    done
  fi

  # A file of the user's in the folder stays, and with it the folder.
  [ "$mode" = AllUsers ] || echo "the user's" >"$dir/notes.txt"
  run "$dir/uninstall.exe" "/$mode" /S
  # The uninstaller copies itself to TEMP, starts the copy and returns at
  # once: the copy's work is done when the shortcut, the entry and the
  # program's files are gone.
  # shellcheck disable=SC2310 # a wait whose end the checks below judge
  wait_until uninstalled || true
  if [ "$mode" = AllUsers ]; then
    [ ! -e "$dir" ] || fail "the folder is left: $(ls "$dir")"
  else
    expect "what is left in the folder" "$(ls "$dir" 2>/dev/null)" notes.txt
  fi
  [ ! -e "$shortcut" ] || fail "the shortcut is left"
  expect "the entry after uninstalling" "$(reg_value "$(reg_key "$hive\\$key")" DisplayName)" ""
done

finish
echo "the installer's whole life, for every user and for one: passed"
