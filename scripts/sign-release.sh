#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
#
# Signs the release that scripts/release.sh made in dist/, with the OpenPGP
# key whose fingerprint NEWTON_SIGNING_KEY gives, from the builder's GnuPG
# keyring (GNUPGHOME, when set, says where it is). Writes:
#
# - dist/SHA256SUMS.asc, a detached armored signature of SHA256SUMS;
# - dist/newton-fractal-archive-keyring.gpg, the public key, for apt's
#   signed-by;
# - dist/apt/, an apt repository of the Debian packages and their source
#   package (deb and deb-src), suite "stable", component "main", signed
#   (InRelease and Release.gpg), made by apt-ftparchive and dated as the
#   commit is.
#
# The key stays in the keyring: nothing of it but the public key is written.
# With --check, it only checks that the key is there to sign with.
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
source scripts/lib/build.sh
source scripts/lib/zip.sh

key=${NEWTON_SIGNING_KEY:-}
key=${key//[[:space:]]/}
if ! [[ $key =~ ^([0-9A-Fa-f]{40}|[0-9A-Fa-f]{64})$ ]]; then
  echo "sign-release.sh: NEWTON_SIGNING_KEY must be a key's whole fingerprint, not \"${NEWTON_SIGNING_KEY:-}\"" >&2
  exit 2
fi
gpg --batch --list-secret-keys "$key" >/dev/null 2>&1 ||
  { echo "sign-release.sh: no secret key $key in the GnuPG keyring${GNUPGHOME:+ at $GNUPGHOME}" >&2; exit 1; }
[ "${1:-}" != --check ] || exit 0
release_epoch
version=$(project_version)
shopt -s nullglob
changes=(dist/newton-fractal_"$version"-*_*.changes)
shopt -u nullglob
{ [ ${#changes[@]} -gt 0 ] && [ -f dist/SHA256SUMS ]; } ||
  { echo "sign-release.sh: no release in dist/; scripts/release.sh makes one" >&2; exit 1; }

# sign OPTION... FILE: signs FILE with the key, SHA-512 over the text.
sign() {
  gpg --batch --yes --quiet --local-user "$key" --digest-algo SHA512 "$@"
}

sign --armor --output dist/SHA256SUMS.asc --detach-sign dist/SHA256SUMS
gpg --batch --export "$key" >dist/newton-fractal-archive-keyring.gpg

apt=dist/apt
rm -rf "$apt"
pool=$apt/pool/main/n/newton-fractal
mkdir -p "$pool"
# Every file that each .changes lists but the .buildinfo: the binary
# packages of every architecture and the source package.
sed -n '/^Files:/,/^[^ ]/s/^ [0-9a-f]\{32\} [0-9]* [^ ]* [^ ]* //p' "${changes[@]}" | grep -v '\.buildinfo$' |
  while read -r file; do cp "dist/$file" "$pool/"; done
mapfile -t archs < <(sed -n 's/^Architecture: //p' "${changes[@]}" | tr ' ' '\n' | grep -vx source | sort -u)
source=dists/stable/main/source
# SHA-256 and SHA-512 only: apt trusts neither MD5 nor SHA-1.
hashes=(-o APT::FTPArchive::MD5=false -o APT::FTPArchive::SHA1=false)
mkdir -p "$apt/$source"
(
  cd "$apt"
  for arch in "${archs[@]}"; do
    mkdir -p "dists/stable/main/binary-$arch"
    apt-ftparchive "${hashes[@]}" --arch "$arch" packages pool >"dists/stable/main/binary-$arch/Packages"
    gzip -9nk "dists/stable/main/binary-$arch/Packages"
  done
  apt-ftparchive "${hashes[@]}" sources pool >"$source/Sources"
  gzip -9nk "$source/Sources"
  # Written aside, so that the index of the folder does not list itself.
  apt-ftparchive "${hashes[@]}" \
    -o APT::FTPArchive::Release::Origin=newton-fractal \
    -o APT::FTPArchive::Release::Label="Newton fractal" \
    -o APT::FTPArchive::Release::Suite=stable \
    -o APT::FTPArchive::Release::Codename=stable \
    -o APT::FTPArchive::Release::Architectures="${archs[*]}" \
    -o APT::FTPArchive::Release::Components=main \
    -o APT::FTPArchive::Release::Description="Releases of the Newton fractal program" \
    release dists/stable >Release
  # The repository's date is the commit's, as every other time of a release.
  sed -i "s/^Date: .*/Date: $(LC_ALL=C date -u -R -d "@$SOURCE_DATE_EPOCH")/" Release
  mv Release dists/stable/Release
)
sign --clearsign --output "$apt/dists/stable/InRelease" "$apt/dists/stable/Release"
sign --armor --output "$apt/dists/stable/Release.gpg" --detach-sign "$apt/dists/stable/Release"
echo "signed with $key: dist/SHA256SUMS.asc, dist/newton-fractal-archive-keyring.gpg, dist/apt/"
