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
# - dist/apt/, an apt repository of the Debian package, suite "stable",
#   component "main", signed (InRelease and Release.gpg), made by
#   apt-ftparchive and dated as the commit is.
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
deb=newton-fractal_${version}_amd64.deb
{ [ -f "dist/$deb" ] && [ -f dist/SHA256SUMS ]; } ||
  { echo "sign-release.sh: no release in dist/; scripts/release.sh makes one" >&2; exit 1; }

# sign OPTION... FILE: signs FILE with the key, SHA-512 over the text.
sign() {
  gpg --batch --yes --quiet --local-user "$key" --digest-algo SHA512 "$@"
}

sign --armor --output dist/SHA256SUMS.asc --detach-sign dist/SHA256SUMS
gpg --batch --export "$key" >dist/newton-fractal-archive-keyring.gpg

apt=dist/apt
rm -rf "$apt"
mkdir -p "$apt/pool/main/n/newton-fractal"
cp "dist/$deb" "$apt/pool/main/n/newton-fractal/"
arch=$(dpkg-deb --field "dist/$deb" Architecture)
index=dists/stable/main/binary-$arch
# SHA-256 and SHA-512 only: apt trusts neither MD5 nor SHA-1.
hashes=(-o APT::FTPArchive::MD5=false -o APT::FTPArchive::SHA1=false)
mkdir -p "$apt/$index"
(
  cd "$apt"
  apt-ftparchive "${hashes[@]}" packages pool >"$index/Packages"
  gzip -9nk "$index/Packages"
  # Written aside, so that the index of the folder does not list itself.
  apt-ftparchive "${hashes[@]}" \
    -o APT::FTPArchive::Release::Origin=newton-fractal \
    -o APT::FTPArchive::Release::Label="Newton fractal" \
    -o APT::FTPArchive::Release::Suite=stable \
    -o APT::FTPArchive::Release::Codename=stable \
    -o APT::FTPArchive::Release::Architectures="$arch" \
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
