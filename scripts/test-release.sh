#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
#
# Anyone can rebuild a release bit for bit: makes the release of HEAD
# (scripts/release.sh) in two clones, in folders of different names and
# depths, one after the other, and compares every file. The clones share
# this tree's SDL2 for Windows and for the browser, built once, and its
# sources (build-deps/), so that neither clone builds or fetches them
# again; that every artifact is free of any folder of this machine's, this
# tree's, the clones' and build-deps/ alike, proves that sharing them hides
# nothing. Checks what the zips hold.
#
# Signing, with a throwaway key in a GnuPG home of its own: the first clone
# is made without a key and must say that it is unsigned, then signed
# (scripts/sign-release.sh); the second is made with the key. Every file
# but the signatures must be the same bytes, apt's repository included; and
# the second passes what its users check (tests/SignedReleaseTest.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/build.sh
source scripts/lib/process.sh
source scripts/lib/node.sh

start=$SECONDS
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "test-release.sh: not a git clone (an unpacked source archive?): no release to compare"
  exit 0
fi
[ -z "$(git status --porcelain)" ] ||
  echo "test-release.sh: uncommitted changes are not part of the clones" >&2
version=$(project_version)
tmp=$(mktemp -d)
# shellcheck disable=SC2016 # expanded when the script exits
on_exit 'rm -rf "$tmp"'

bash scripts/setup.sh release node
# What checks the SBOM.
node_packages >/dev/null

export GNUPGHOME=$tmp/gnupg
mkdir -m 700 "$GNUPGHOME"
# shellcheck disable=SC2016 # expanded when the script exits
on_exit 'gpgconf --kill gpg-agent'
gpg --batch --quiet --passphrase '' --quick-gen-key 'Newton fractal test release <test@example.org>' ed25519 sign never \
  2>"$tmp/gpg.err" || { cat "$tmp/gpg.err" >&2; exit 1; }
key=$(gpg --batch --with-colons --list-secret-keys | awk -F: '/^fpr:/ { print $10; exit }')

# Whatever is building those SDL2s (another stage of the test command)
# finishes first.
for lock in build-deps/*/sdl2.lock; do
  [ ! -e "$lock" ] || flock "$lock" true
done

clones=("$tmp/one" "$tmp/a/second/clone")
for clone in "${clones[@]}"; do
  git clone -q . "$clone"
  # SDL2's sources too: the notices quote its license.
  for deps in build-deps/{x86_64-w64-mingw32,wasm32-emscripten}/sdl2 build-deps/src; do
    if [ -d "$deps" ]; then
      mkdir -p "$clone/$(dirname "$deps")"
      cp -a "$deps" "$clone/$deps"
    fi
  done
done
one=${clones[0]}/dist two=${clones[1]}/dist

echo "=== release in ${clones[0]}, unsigned, then signed"
(cd "${clones[0]}" && NEWTON_SIGNING_KEY='' bash scripts/release.sh 2>"$tmp/unsigned.err" >/dev/null) ||
  { cat "$tmp/unsigned.err" >&2; exit 1; }
if ! grep -q 'UNSIGNED' "$tmp/unsigned.err" || ls "$one"/*.asc "$one"/*.gpg "$one/apt" >/dev/null 2>&1; then
  echo "test-release.sh: a release without a key is not plainly unsigned" >&2
  exit 1
fi
(cd "${clones[0]}" && NEWTON_SIGNING_KEY=$key bash scripts/sign-release.sh >/dev/null)
echo "=== release in ${clones[1]}, signed"
(cd "${clones[1]}" && NEWTON_SIGNING_KEY=$key bash scripts/release.sh >/dev/null)

diff <(cd "$one" && find . -type f | LC_ALL=C sort) <(cd "$two" && find . -type f | LC_ALL=C sort)
(cd "$one" && find . -type f ! -name '*.asc' ! -name InRelease ! -name Release.gpg) | while read -r f; do
  cmp "$one/$f" "$two/$f"
done
(cd "$one" && sha256sum --check --quiet SHA256SUMS)
bash tests/SignedReleaseTest.sh "$two"

# zip_holds ZIP FILE...: the zip holds its folder with exactly these files.
zip_holds() {
  local zip=$1
  shift
  diff -u <(printf '%s\n' "$@" | sed "s|^|$zip/|" | LC_ALL=C sort) \
    <(unzip -Z1 "$one/$zip.zip" | grep -v "/$" | LC_ALL=C sort)
}
zip_holds "newton-fractal-$version-windows-x86_64" LICENSE README.txt SDL2.dll THIRD-PARTY-NOTICES.txt \
  newton-fractal.exe
zip_holds "newton-fractal-$version-web" THIRD-PARTY-NOTICES.txt icon-192.png icon-48.png icon-512.png index.html \
  manifest.webmanifest newton-fractal.js newton-fractal.wasm service-worker.js

# Every artifact, unpacked, names none of the folders it was built in. The
# setup program installs the Windows zip's files. The source archive is
# left out: it is the commit's files, which name build-deps/ themselves.
unpacked=$tmp/unpacked
mkdir "$unpacked"
dpkg-deb -x "$one/newton-fractal_${version}_amd64.deb" "$unpacked/deb"
for zip in "$one"/*.zip; do
  unzip -q "$zip" -d "$unpacked/$(basename "$zip" .zip)"
done
cp "$one"/*-setup.exe "$one"/*.cdx.json "$unpacked/"
cp -a "$one/apt/dists" "$unpacked/apt"
if grep -r -a -l -F -e "$PWD" -e "${clones[0]}" -e "${clones[1]}" -e build-deps "$unpacked"; then
  echo "test-release.sh: these artifacts name a folder of the machine that built them" >&2
  exit 1
fi
ls "$one"
echo "=== release: the same bytes from both clones, $((SECONDS - start)) s"
