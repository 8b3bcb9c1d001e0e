#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
#
#   scripts/sign-windows.sh --check
#   scripts/sign-windows.sh FILE...
#
# Authenticode signatures for the Windows files, with osslsigncode: each FILE
# is signed in place, its digest SHA-256, with the certificate chain and key
# of the PKCS#12 file that NEWTON_AUTHENTICODE_PKCS12 names, and an RFC 3161
# timestamp from NEWTON_AUTHENTICODE_TIMESTAMP_URL when it is set. The
# PKCS#12 file's password comes from NEWTON_AUTHENTICODE_PASSWORD, which may
# be empty, and reaches openssl and osslsigncode through a file descriptor,
# never a command line that other users can see. --check only says whether
# the file opens with that password and holds a key and a certificate,
# before anything is built. scripts/build-windows.sh calls it, and makensis
# for the setup program's uninstaller and for the setup program itself.
set -euo pipefail
shopt -s inherit_errexit

pkcs12=${NEWTON_AUTHENTICODE_PKCS12:-}
password=${NEWTON_AUTHENTICODE_PASSWORD:-}
[ -n "$pkcs12" ] || { echo "sign-windows.sh: NEWTON_AUTHENTICODE_PKCS12 names no PKCS#12 file" >&2; exit 1; }
[ -r "$pkcs12" ] || { echo "sign-windows.sh: cannot read $pkcs12" >&2; exit 1; }

# An empty password is no secret, and neither tool reads one from a file.
openssl_pass=(-passin fd:3) osslsigncode_pass=(-readpass /dev/fd/3)
if [ -z "$password" ]; then
  openssl_pass=(-passin pass:) osslsigncode_pass=(-pass '')
fi

if [ "${1:-}" = --check ]; then
  # pem_blocks WHAT OPTION...: how many PEM blocks of WHAT the file gives.
  pem_blocks() {
    local what=$1
    shift
    { openssl pkcs12 -in "$pkcs12" "${openssl_pass[@]}" -nodes "$@" 3<<<"$password" 2>/dev/null || true; } |
      grep -c -- "-----BEGIN .*$what-----" || true
  }
  openssl pkcs12 -in "$pkcs12" "${openssl_pass[@]}" -noout 3<<<"$password" 2>/dev/null ||
    { echo "sign-windows.sh: $pkcs12 does not open with NEWTON_AUTHENTICODE_PASSWORD" >&2; exit 1; }
  keys=$(pem_blocks 'PRIVATE KEY' -nocerts)
  [ "$keys" -ge 1 ] || { echo "sign-windows.sh: $pkcs12 holds no private key" >&2; exit 1; }
  certificates=$(pem_blocks CERTIFICATE -nokeys -clcerts)
  [ "$certificates" -ge 1 ] || { echo "sign-windows.sh: $pkcs12 holds no certificate for its key" >&2; exit 1; }
  exit 0
fi

timestamp=()
[ -z "${NEWTON_AUTHENTICODE_TIMESTAMP_URL:-}" ] || timestamp=(-ts "$NEWTON_AUTHENTICODE_TIMESTAMP_URL")
for file in "$@"; do
  osslsigncode sign -pkcs12 "$pkcs12" "${osslsigncode_pass[@]}" -h sha256 -n "Newton Fractal" \
    "${timestamp[@]}" -in "$file" -out "$file.signed" 3<<<"$password" >/dev/null
  mv "$file.signed" "$file"
done
