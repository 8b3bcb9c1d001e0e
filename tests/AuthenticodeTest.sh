#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
#
# The Authenticode signatures of a release's Windows files, as osslsigncode
# checks them:
#
#   AuthenticodeTest.sh UNSIGNED SIGNED AUTHORITY
#
# UNSIGNED and SIGNED are releases of one commit, made without and with a
# code-signing certificate of AUTHORITY (a PEM file). In SIGNED, every
# Windows file that runs carries a SHA-256 signature that osslsigncode
# verifies against AUTHORITY: the setup program, and the program and the
# uninstaller inside it, and the zip's program. None does once one of its
# bytes is changed. With its signature removed, each signed file is
# UNSIGNED's, byte for byte, but for the padding and checksum that signing
# adds to a program whose length is no multiple of eight (NSIS's
# uninstaller, and Debian 13's MinGW's programs), and every other file in
# the zip and in the setup program is the same: signing changed nothing
# else. SHA256SUMS and the SBOM give the signed files' digests.
set -euo pipefail
shopt -s inherit_errexit
here=$(dirname "$0")
source "$here/../tools/assert.sh"
source "$here/../tools/process.sh"

unsigned=$(realpath "$1") signed=$(realpath "$2") authority=$(realpath "$3")
tmp=$(mktemp -d)
# shellcheck disable=SC2016 # expanded when the script exits
on_exit 'rm -rf "$tmp"'
setup=$(cd "$signed" && echo ./*-windows-x86_64-setup.exe)
zip=$(cd "$signed" && echo ./*-windows-x86_64.zip)
folder=$(basename "$zip" .zip)

# What each release's Windows files hold, unpacked: the zip, and the setup
# program (7-Zip reads an NSIS installer's files, its uninstaller among them;
# Debian 12's 7zip package names it 7zz, Debian 13's 7z).
sevenzip=$(command -v 7zz || command -v 7z) || { fail "no 7-Zip (7zz or 7z)"; finish; }
for side in unsigned signed; do
  dist=$unsigned
  [ "$side" = unsigned ] || dist=$signed
  mkdir "$tmp/$side"
  cp "$dist/$setup" "$tmp/$side/setup.exe"
  unzip -q "$dist/$zip" -d "$tmp/$side/zip"
  "$sevenzip" x -o"$tmp/$side/setup" "$dist/$setup" >/dev/null
done
# A 7-Zip that does not know every command of the setup program's script
# says so (BadCmd), and then cannot find the uninstaller, which the script
# writes: Debian 13's 7-Zip 25.01 with its NSIS 3.11 (Debian 12's 7-Zip
# 26.02 reads it). The uninstaller's signature is still checked where the
# setup program installs it, under Wine (InstallerTest.sh).
signed_files=(setup.exe setup/newton-fractal.exe)
if "$sevenzip" l "$signed/$setup" | grep -q '^SubType = .*BadCmd='; then
  echo "--- setup/uninstall.exe: not checked here: this 7-Zip ($(dpkg-query -W -f='${Version}' 7zip))" \
    "cannot read the script of this NSIS ($(dpkg-query -W -f='${Version}' nsis)), so it does not find the uninstaller"
else
  signed_files+=(setup/uninstall.exe)
fi
signed_files+=("zip/$folder/newton-fractal.exe")

# verifies FILE: osslsigncode verifies FILE's signature against the authority.
verifies() {
  osslsigncode verify -CAfile "$authority" -in "$1" >"$tmp/verify" 2>&1
}

# flip FILE: changes the byte in the middle of FILE.
flip() {
  local offset byte
  offset=$(($(stat -c %s "$1") / 2))
  byte=$(od -An -tu1 -j "$offset" -N1 "$1" | tr -d ' ')
  # shellcheck disable=SC2059 # the format is the byte, in octal
  printf "$(printf '\\%03o' $((byte ^ 1)))" | dd of="$1" bs=1 seek="$offset" conv=notrunc status=none
}

# unpadded STRIPPED UNSIGNED: STRIPPED is UNSIGNED but for up to seven zero
# bytes at its end and its PE header's checksum. Signing pads a program
# whose length is no multiple of eight and sets its checksum, which
# Authenticode's digest leaves out, and removing the signature keeps both.
unpadded() {
  local size extra checksum
  size=$(stat -c %s "$2")
  extra=$(($(stat -c %s "$1") - size))
  [ "$extra" -ge 0 ] && [ "$extra" -lt 8 ] && [ -z "$(tail -c "$extra" "$1" | tr -d '\0')" ] || return 1
  # The checksum: 88 bytes into the PE header, whose offset is at 60.
  checksum=$(($(od -An -tu4 --endian=little -j 60 -N4 "$2" | tr -d ' ') + 88))
  cmp -n "$size" <(head -c "$checksum" "$1"; head -c 4 /dev/zero; tail -c +$((checksum + 5)) "$1") \
    <(head -c "$checksum" "$2"; head -c 4 /dev/zero; tail -c +$((checksum + 5)) "$2")
}

for file in "${signed_files[@]}"; do
  echo "--- $file"
  # shellcheck disable=SC2310 # a question: its status is the answer
  if verifies "$tmp/signed/$file"; then
    grep -q 'Message digest algorithm *: SHA256' "$tmp/verify" ||
      fail "$file: its signature's digest is not SHA-256: $(grep -i 'digest algorithm' "$tmp/verify")"
  else
    fail "$file: osslsigncode does not verify it: $(tail -3 "$tmp/verify")"
  fi
  # shellcheck disable=SC2310 # a question: its status is the answer
  ! verifies "$tmp/unsigned/$file" || fail "$file of the unsigned release verifies"
  cp "$tmp/signed/$file" "$tmp/changed.exe"
  flip "$tmp/changed.exe"
  # shellcheck disable=SC2310 # a question: its status is the answer
  ! verifies "$tmp/changed.exe" || fail "$file verifies with one byte changed"
  osslsigncode remove-signature -in "$tmp/signed/$file" -out "$tmp/stripped.exe" >/dev/null
  # The setup program holds the signed files: it is compared by what it
  # holds, below.
  # shellcheck disable=SC2310 # a question: its status is the answer
  [ "$file" = setup.exe ] || unpadded "$tmp/stripped.exe" "$tmp/unsigned/$file" ||
    fail "$file without its signature is not the unsigned release's, padding and checksum aside"
  rm "$tmp/stripped.exe"
done

echo "--- what else the zip and the setup program hold"
while read -r file; do
  cmp "$tmp/signed/$file" "$tmp/unsigned/$file" || fail "$file differs"
done < <(cd "$tmp/signed" && find zip setup -type f ! -name newton-fractal.exe ! -name uninstall.exe)
expect "what the zip and the setup program hold" \
  "$(cd "$tmp/signed" && find zip setup | LC_ALL=C sort)" "$(cd "$tmp/unsigned" && find zip setup | LC_ALL=C sort)"

echo "--- the digests"
for file in "$setup" "$zip"; do
  digest=$(sha256sum "$signed/$file" | cut -c1-64)
  grep -q "^$digest  ${file#./}\$" "$signed/SHA256SUMS" || fail "SHA256SUMS does not give $file's digest"
  grep -q "\"$digest\"" "$signed"/*.cdx.json || fail "the SBOM does not give $file's digest"
done
finish
