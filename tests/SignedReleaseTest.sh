#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
#
# A signed release as its users check it:
#
#   SignedReleaseTest.sh DIST
#
# DIST is a release made with a signing key. gpgv, given only the release's
# own keyring, verifies SHA256SUMS.asc, and not once SHA256SUMS is changed.
# apt, with a private configuration (its own sources, lists, cache and
# status, nothing of this machine's), against DIST/apt served over HTTP on
# 127.0.0.1 with the one line a user adds: updates, offers the release's
# version, and downloads the very .deb of DIST. It refuses the repository
# once its Packages index is changed after signing, and when another key
# signed it. The SBOM passes CycloneDX's own schema and lists every
# artifact with its digest.
set -euo pipefail
shopt -s inherit_errexit
here=$(dirname "$0")
source "$here/../tools/assert.sh"
source "$here/../tools/process.sh"

dist=$(realpath "$1")
keyring=$dist/newton-fractal-archive-keyring.gpg
deb=$(cd "$dist" && echo newton-fractal_*_amd64.deb)
version=$(dpkg-deb --field "$dist/$deb" Version)
tmp=$(mktemp -d)
# shellcheck disable=SC2016 # expanded when the script exits
on_exit 'rm -rf "$tmp"'

echo "--- the checksums' signature"
gpgv --keyring "$keyring" "$dist/SHA256SUMS.asc" "$dist/SHA256SUMS" 2>"$tmp/gpgv" ||
  fail "gpgv does not verify SHA256SUMS.asc with the release's keyring: $(cat "$tmp/gpgv")"
{ cat "$dist/SHA256SUMS"; echo "$(printf '0%.0s' {1..64})  newton-fractal.exe"; } >"$tmp/SHA256SUMS"
! gpgv --keyring "$keyring" "$dist/SHA256SUMS.asc" "$tmp/SHA256SUMS" 2>/dev/null ||
  fail "gpgv verifies SHA256SUMS.asc over a changed SHA256SUMS"

# Three repositories side by side: the release's; one whose Packages index
# offers another version after signing; one signed by another key.
www=$tmp/www
mkdir "$www"
cp -a "$dist/apt" "$www/release"
cp -a "$dist/apt" "$www/changed"
for packages in "$www"/changed/dists/stable/main/binary-*/Packages; do
  sed -i "s/^Version: .*/Version: 99:$version/" "$packages"
  gzip -9nf -k "$packages"
done
cp -a "$dist/apt" "$www/other-key"
export GNUPGHOME=$tmp/other-key
mkdir -m 700 "$GNUPGHOME"
# shellcheck disable=SC2016 # expanded when the script exits
on_exit 'gpgconf --kill gpg-agent'
gpg --batch --quiet --passphrase '' --quick-gen-key 'Someone else <someone@example.org>' ed25519 sign never \
  2>"$tmp/gpg.err" || fail "no other key: $(cat "$tmp/gpg.err")"
release=$www/other-key/dists/stable/Release
gpg --batch --yes --quiet --clearsign --output "${release%/*}/InRelease" "$release"
gpg --batch --yes --quiet --armor --detach-sign --output "$release.gpg" "$release"

serve_folder "$www"

# apt_config NAME: an apt configuration of its own for the repository
# NAME, as a user would add it, and nothing of this machine's: no other
# sources, keys, preferences or installed packages.
apt_config() {
  local name=$1 dir=$tmp/apt-$1
  mkdir -p "$dir"/{empty,lists/partial,cache/archives/partial,download}
  touch "$dir/status"
  echo "deb [signed-by=$keyring] $SERVE_URL/$name stable main" >"$dir/sources.list"
  cat >"$dir/apt.conf" <<CONF
Dir::Etc::Main "/dev/null";
Dir::Etc::Parts "$dir/empty";
Dir::Etc::SourceList "$dir/sources.list";
Dir::Etc::SourceParts "$dir/empty";
Dir::Etc::Trusted "/dev/null";
Dir::Etc::TrustedParts "$dir/empty";
Dir::Etc::Preferences "/dev/null";
Dir::Etc::PreferencesParts "$dir/empty";
Dir::State::Lists "$dir/lists";
Dir::State::Status "$dir/status";
Dir::Cache "$dir/cache";
APT::Architectures { "amd64"; };
Acquire::Languages "none";
Debug::NoLocking "true";
CONF
  # Root's apt fetches as the user _apt, who may not enter this folder.
  [ "$(id -u)" -ne 0 ] || echo 'APT::Sandbox::User "root";' >>"$dir/apt.conf"
}
for name in release changed other-key; do
  apt_config "$name"
done

# apt_in NAME COMMAND...: runs an apt command in apt_config NAME's
# configuration.
apt_in() {
  local dir=$tmp/apt-$1
  shift
  (cd "$dir/download" && APT_CONFIG=$dir/apt.conf "$@")
}

# candidate NAME: the version of newton-fractal that apt offers from NAME.
candidate() {
  apt_in "$1" apt-cache policy newton-fractal | sed -n 's/^ *Candidate: //p'
}

echo "--- the release's repository"
# shellcheck disable=SC2310 # the check: one command, its status tested
apt_in release apt-get update >"$tmp/update" 2>&1 || fail "apt-get update failed: $(cat "$tmp/update")"
expect_quiet "apt-get update's warnings and errors" "$(grep -E '^(W|E):' "$tmp/update" || true)"
expect "the version apt offers" "$(candidate release)" "$version"
# shellcheck disable=SC2310 # the check: one command, its status tested
apt_in release apt-get download -q newton-fractal >"$tmp/download" 2>&1 ||
  fail "apt-get download failed: $(cat "$tmp/download")"
cmp "$tmp/apt-release/download/$deb" "$dist/$deb" || fail "apt downloads another .deb than the release's"

# refused NAME REASON: apt refuses the repository NAME with an error that
# matches REASON, and offers nothing from it.
refused() {
  echo "--- the repository with $1"
  # shellcheck disable=SC2310 # the check: one command, its status tested
  ! apt_in "$1" apt-get update >"$tmp/update" 2>&1 || fail "apt-get update takes the repository with $1"
  grep -q -E "^E: .*$2" "$tmp/update" || fail "apt-get update does not refuse $1 for its reason: $(cat "$tmp/update")"
  expect "what apt offers from the repository with $1" "$(candidate "$1")" ""
}
refused changed "Failed to fetch .*/Packages"
refused other-key "is not signed"

echo "--- the SBOM"
node "$here/SbomTest.js" "$dist" || fail "the SBOM"
finish
