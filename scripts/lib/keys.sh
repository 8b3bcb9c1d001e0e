# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
# shellcheck shell=bash

# Sourced: throwaway keys, which tests sign with. No key of the project's
# ever enters the tree.

# throwaway_openpgp_key DIR: a new OpenPGP signing key in a GnuPG home of
# its own in DIR (made here), which becomes GNUPGHOME; sets SIGNING_KEY to
# its fingerprint. Its agent ends with the calling shell.
throwaway_openpgp_key() {
  export GNUPGHOME=$1
  mkdir -m 700 "$GNUPGHOME"
  # shellcheck disable=SC2016 # expanded when the script exits
  on_exit 'gpgconf --kill gpg-agent'
  if ! gpg --batch --quiet --passphrase '' --quick-gen-key 'Newton fractal test release <test@example.org>' \
    ed25519 sign never 2>"$GNUPGHOME/gen.err"; then
    cat "$GNUPGHOME/gen.err" >&2
    return 1
  fi
  # shellcheck disable=SC2034 # read by the scripts that source this
  SIGNING_KEY=$(gpg --batch --with-colons --list-secret-keys | awk -F: '/^fpr:/ { print $10; exit }')
}

# throwaway_authority DIR: in DIR (made here), a certificate authority
# (ca.pem) and its code-signing certificate with its key in a PKCS#12 file
# with the password "test-password" (signer.p12).
throwaway_authority() {
  mkdir -m 700 "$1"
  if ! (
    cd "$1" &&
      openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 \
        -subj "/CN=Newton fractal test authority" -addext "basicConstraints=critical,CA:TRUE" \
        -addext "keyUsage=critical,keyCertSign,cRLSign" &&
      openssl req -newkey rsa:2048 -nodes -keyout signer.key -out signer.csr \
        -subj "/CN=Newton fractal test signer" &&
      printf '%s\n' basicConstraints=CA:FALSE keyUsage=critical,digitalSignature \
        extendedKeyUsage=codeSigning >signer.ext &&
      openssl x509 -req -in signer.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 \
        -extfile signer.ext -out signer.pem &&
      openssl pkcs12 -export -inkey signer.key -in signer.pem -certfile ca.pem -out signer.p12 \
        -passout pass:test-password
  ) 2>"$1/openssl.err"; then
    cat "$1/openssl.err" >&2
    return 1
  fi
}
