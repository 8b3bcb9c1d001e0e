#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
#
#   scripts/test-release.sh prepare
#   scripts/test-release.sh make one|two debian [ARCH] | windows | web | finish
#   scripts/test-release.sh compare
#
# Anyone can rebuild a release bit for bit: makes the release of the tree's
# tracked files as they are, uncommitted changes included (clone_tree,
# scripts/lib/build.sh), with scripts/release.sh in two clones, in folders
# of different names and depths (the first's Debian package without the
# tests that the second's build runs), and compares every file. The
# clones share this tree's SDL2 for Windows and for the browser, built
# once, and its sources (build-deps/), so that neither clone builds or
# fetches them again; that every artifact is free of any folder of this
# machine's, this tree's, the clones' and build-deps/ alike, proves that
# sharing them hides nothing. Checks what the zips hold.
#
# Signing, with a throwaway key in a GnuPG home of its own, and a throwaway
# certificate authority and code-signing certificate: the first clone is
# made without either and must say that it is unsigned, then signed
# (scripts/sign-release.sh); the second is made with both. Every file but
# the signatures must be the same bytes, apt's repository included; the
# Windows files of the second, inside the zip and the setup program and the
# setup program itself, carry Authenticode signatures that
# osslsigncode verifies against that authority, and once their signatures
# are removed they are the first clone's bytes. The second passes what its
# users check (tests/SignedReleaseTest.sh). It is kept in build/release/,
# the authority's certificate beside it, for the checks on what ships: the
# Debian ones (scripts/test-debian.sh, scripts/test-debian-package.sh) and
# the signed setup program's whole life under Wine (scripts/test-windows.sh
# installer).
#
# In steps, each a test of the test command's (tests/stages/), so that
# CTest runs the parts of both releases side by side:
#
#   prepare  the clones, the keys and the authority, in
#            build/release-work/; and a certificate that cannot sign
#            stops a release before it builds
#   make CLONE PART  one part of that clone's release (scripts/release.sh
#            --part): its Debian packages (debian, then debian ARCH for
#            each other architecture), windows, web, and last finish
#   compare  the two releases compared, the first signed, the second
#            checked as its users check it and kept
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
source scripts/lib/build.sh
source tools/process.sh
source scripts/lib/node.sh
source scripts/lib/keys.sh
source scripts/lib/setup.sh
source tools/assert.sh

usage() {
  echo "usage: scripts/test-release.sh prepare | make one|two debian [ARCH] | windows | web | finish | compare" >&2
  exit 2
}
start=$SECONDS
# shellcheck disable=SC2310 # a question: its status is the answer
in_clone || skip "not a git clone (an unpacked source archive?): a release is made from one"
needs_root "the release, whose Debian packages are built in a root of Debian 12"
version=$(project_version)
tmp=$(mktemp -d)
# shellcheck disable=SC2016 # expanded when the script exits
on_exit 'rm -rf "$tmp"'
setup_check release node windows

# What the steps share, kept between them: the clones, the keys, what the
# first release said.
work=$PWD/build/release-work
clones=("$work/one" "$work/a/second/clone")
authority=$work/authority
export NEWTON_AUTHENTICODE_PASSWORD=test-password

# share_deps CLONE DIR: this tree's DIR of build-deps/, built or fetched
# once, copied into the clone.
share_deps() {
  [ -d "$2" ] || return 0
  mkdir -p "$1/$(dirname "$2")"
  cp -a "$2" "$1/$2"
}

case "${1:-}" in
  prepare)
    rm -rf "$work"
    mkdir -p "$work"
    # A throwaway OpenPGP key, and a throwaway authority with its
    # code-signing certificate.
    throwaway_openpgp_key "$work/gnupg"
    on_exit 'gpgconf --kill gpg-agent'
    echo "$SIGNING_KEY" >"$work/signing-key"
    throwaway_authority "$authority"
    for clone in "${clones[@]}"; do
      clone_tree "$clone"
      # SDL2's sources too: the notices quote its license.
      share_deps "$clone" build-deps/src
    done
    echo "=== a certificate that cannot sign stops the release before it builds"
    if (cd "${clones[1]}" && NEWTON_AUTHENTICODE_PKCS12=$authority/signer.p12 NEWTON_AUTHENTICODE_PASSWORD=wrong \
      bash scripts/release.sh >"$tmp/wrong.out" 2>&1); then
      fail "a release went ahead with a wrong PKCS#12 password"
    fi
    if ! grep -q 'does not open' "$tmp/wrong.out" || [ -e "${clones[1]}/dist" ]; then
      fail "the wrong password was not said before the build: $(cat "$tmp/wrong.out")"
    fi
    finish
    echo "=== the release's clones, ${clones[*]}: $((SECONDS - start)) s"
    exit 0 ;;
  make)
    which=${2:-}
    case "$which" in
      one) clone=${clones[0]} ;;
      two) clone=${clones[1]} ;;
      *) usage ;;
    esac
    [ -d "$clone" ] || abort "no clone $clone: scripts/test-release.sh prepare makes it"
    # The first without a key or a certificate, and its Debian package
    # without the tests that the second's build runs (nocheck): the same
    # tests of the same build twice would prove nothing more, and the same
    # bytes either way show that the tests leave nothing in what ships.
    if [ "$which" = one ]; then
      signing=(NEWTON_SIGNING_KEY='' NEWTON_AUTHENTICODE_PKCS12='' DEB_BUILD_OPTIONS=nocheck)
    else
      signing=(GNUPGHOME="$work/gnupg" NEWTON_SIGNING_KEY="$(cat "$work/signing-key")"
        NEWTON_AUTHENTICODE_PKCS12="$authority/signer.p12")
      on_exit "GNUPGHOME='$work/gnupg' gpgconf --kill gpg-agent"
    fi
    shift 2
    # The program's SDL2 for Windows or the browser, built once here.
    case "$1" in
      windows) share_deps "$clone" build-deps/x86_64-w64-mingw32/sdl2 ;;
      web) share_deps "$clone" build-deps/wasm32-emscripten/sdl2 ;;
    esac
    echo "=== the release in $clone: $*"
    # What the first release says of its signing, kept for compare.
    said=$tmp/said
    if [ "$which $*" = "one finish" ]; then said=$work/unsigned.err; fi
    status=0
    (cd "$clone" && env "${signing[@]}" bash scripts/release.sh --part "$@" >"$tmp/out" 2>"$said") || status=$?
    if [ "$status" -ne 0 ]; then
      tail -60 "$tmp/out"
      cat "$said"
      abort "the release's part $* in $clone failed with status $status"
    fi
    cat "$said"
    echo "=== the release's part $* in $clone: $((SECONDS - start)) s"
    exit 0 ;;
  compare) ;;
  *) usage ;;
esac

key=$(cat "$work/signing-key")
export GNUPGHOME=$work/gnupg
on_exit 'gpgconf --kill gpg-agent'
one=${clones[0]}/dist two=${clones[1]}/dist
if ! grep -q 'release is UNSIGNED' "$work/unsigned.err" || ! grep -q 'Windows files are UNSIGNED' "$work/unsigned.err" ||
  ls "$one"/*.asc "$one"/*.gpg "$one/apt" >/dev/null 2>&1; then
  fail "a release without a key is not plainly unsigned"
fi
(cd "${clones[0]}" && NEWTON_SIGNING_KEY=$key bash scripts/sign-release.sh >/dev/null)

windows=newton-fractal-$version-windows-x86_64
files_one=$(cd "$one" && find . -type f | LC_ALL=C sort)
files_two=$(cd "$two" && find . -type f | LC_ALL=C sort)
expect "the second release's files" "$files_two" "$files_one"
# The Windows files, and the lists of every file's digest, differ by the
# signatures alone: below.
while read -r f; do
  cmp -s "$one/$f" "$two/$f" || fail "$f differs between the two releases"
done < <(cd "$one" && find . -type f ! -name '*.asc' ! -name InRelease ! -name Release.gpg ! -name "$windows*" \
  ! -name SHA256SUMS ! -name '*.cdx.json' ! -name '*.buildinfo' ! -name '*.changes')
# record_rest FILE: a .buildinfo or .changes but what the two builds may
# differ in. The Debian build's record says when it was built and with
# which options (the first without its tests), and the .changes gives that
# record's digests: the rest of each is the same.
record_rest() {
  grep -v -e '^Build-Date:' -e '^ DEB_BUILD_OPTIONS=' -e '\.buildinfo$' "$1"
}
for f in "$one"/*.buildinfo "$one"/*.changes; do
  f=${f##*/}
  expect "$f but the build's date and options" "$(record_rest "$two/$f")" "$(record_rest "$one/$f")"
done
amd64=$(cd "$one" && echo newton-fractal_*_amd64.buildinfo)
grep -q '^ DEB_BUILD_OPTIONS=.*nocheck' "$one/$amd64" || fail "the first release's $amd64 says its tests ran"
if grep -q '^ DEB_BUILD_OPTIONS=.*nocheck' "$two/$amd64"; then
  fail "the kept release's $amd64 says its tests did not run"
fi
for dist in "$one" "$two"; do
  (cd "$dist" && sha256sum --check --quiet SHA256SUMS) || fail "$dist/SHA256SUMS does not hold"
done
# The signed release is what the checks on what ships take their files
# from.
rm -rf "$kept" "$kept_authority"
cp -a "$two" "$kept"
cp "$authority/ca.pem" "$kept_authority"
bash tests/AuthenticodeTest.sh "$one" "$two" "$authority/ca.pem"
bash tests/SignedReleaseTest.sh "$two"

# zip_holds ZIP FILE...: the zip holds its folder with exactly these files.
zip_holds() {
  local zip=$1 held
  shift
  held=$(unzip -Z1 "$one/$zip.zip" | grep -v "/$" | LC_ALL=C sort)
  expect "what $zip.zip holds" "$held" "$(printf '%s\n' "$@" | sed "s|^|$zip/|" | LC_ALL=C sort)"
}
zip_holds "newton-fractal-$version-windows-x86_64" LICENSE README.txt SDL2.dll THIRD-PARTY-NOTICES.txt \
  newton-fractal.exe
zip_holds "newton-fractal-$version-web" README.txt THIRD-PARTY-NOTICES.txt icon-192.png icon-48.png icon-512.png index.html \
  manifest.webmanifest newton-fractal.js newton-fractal.wasm service-worker.js

# Every artifact, unpacked, names none of the folders it was built in. The
# setup program installs the Windows zip's files. The source archive is
# left out: it is the commit's files, which name build-deps/ themselves.
unpacked=$tmp/unpacked
mkdir "$unpacked"
for deb in "$one"/*.deb; do
  dpkg-deb -x "$deb" "$unpacked/$(basename "$deb" .deb)"
done
cp "$one"/*.dsc "$one"/*.buildinfo "$one"/*.changes "$unpacked/"
tar -xJf "$one"/*.debian.tar.xz -C "$unpacked"
for zip in "$one"/*.zip; do
  unzip -q "$zip" -d "$unpacked/$(basename "$zip" .zip)"
done
cp "$one"/*-setup.exe "$one"/*.cdx.json "$unpacked/"
cp -a "$one/apt/dists" "$unpacked/apt"
expect_quiet "the artifacts that name a folder of the machine that built them" \
  "$(grep -r -a -l -F -e "$PWD" -e "${clones[0]}" -e "${clones[1]}" -e build-deps "$unpacked" || true)"
ls "$one"
finish
# The clones, once the kept release is copied out of the second.
rm -rf "$work"
echo "=== release: the same bytes from both clones, $((SECONDS - start)) s"
