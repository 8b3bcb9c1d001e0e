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
# Signing, with a throwaway key in a GnuPG home of its own, and a throwaway
# certificate authority and code-signing certificate: the first clone is
# made without either and must say that it is unsigned, then signed
# (scripts/sign-release.sh); the second is made with both. Every file but
# the signatures must be the same bytes, apt's repository included; the
# Windows files of the second, inside the zip and the setup program and the
# setup program itself, carry Authenticode signatures that
# osslsigncode verifies against that authority, and once their signatures
# are removed they are the first clone's bytes. The second passes what its
# users check (tests/SignedReleaseTest.sh), and the signed setup program's
# whole life under Wine (tests/InstallerTest.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/build.sh
source scripts/lib/process.sh
source scripts/lib/node.sh
source scripts/lib/x.sh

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

bash scripts/setup.sh release node windows capture
# What checks the SBOM.
node_packages >/dev/null

export GNUPGHOME=$tmp/gnupg
mkdir -m 700 "$GNUPGHOME"
# shellcheck disable=SC2016 # expanded when the script exits
on_exit 'gpgconf --kill gpg-agent'
gpg --batch --quiet --passphrase '' --quick-gen-key 'Newton fractal test release <test@example.org>' ed25519 sign never \
  2>"$tmp/gpg.err" || { cat "$tmp/gpg.err" >&2; exit 1; }
key=$(gpg --batch --with-colons --list-secret-keys | awk -F: '/^fpr:/ { print $10; exit }')

# The authority, and its code-signing certificate with its key in a
# PKCS#12 file with a password.
authority=$tmp/authority
mkdir -m 700 "$authority"
(
  cd "$authority"
  openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 \
    -subj "/CN=Newton fractal test authority" -addext "basicConstraints=critical,CA:TRUE" \
    -addext "keyUsage=critical,keyCertSign,cRLSign"
  openssl req -newkey rsa:2048 -nodes -keyout signer.key -out signer.csr \
    -subj "/CN=Newton fractal test signer"
  printf '%s\n' basicConstraints=CA:FALSE keyUsage=critical,digitalSignature \
    extendedKeyUsage=codeSigning >signer.ext
  openssl x509 -req -in signer.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 \
    -extfile signer.ext -out signer.pem
  openssl pkcs12 -export -inkey signer.key -in signer.pem -certfile ca.pem -out signer.p12 \
    -passout pass:test-password
) 2>"$tmp/openssl.err" || { cat "$tmp/openssl.err" >&2; exit 1; }
export NEWTON_AUTHENTICODE_PASSWORD=test-password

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

echo "=== release in ${clones[0]}, unsigned, then signed with OpenPGP"
(cd "${clones[0]}" && NEWTON_SIGNING_KEY='' NEWTON_AUTHENTICODE_PKCS12='' bash scripts/release.sh \
  2>"$tmp/unsigned.err" >/dev/null) || { cat "$tmp/unsigned.err" >&2; exit 1; }
if ! grep -q 'release is UNSIGNED' "$tmp/unsigned.err" || ! grep -q 'Windows files are UNSIGNED' "$tmp/unsigned.err" ||
  ls "$one"/*.asc "$one"/*.gpg "$one/apt" >/dev/null 2>&1; then
  echo "test-release.sh: a release without a key is not plainly unsigned" >&2
  exit 1
fi
(cd "${clones[0]}" && NEWTON_SIGNING_KEY=$key bash scripts/sign-release.sh >/dev/null)

echo "=== a certificate that cannot sign stops the release before it builds"
if (cd "${clones[1]}" && NEWTON_AUTHENTICODE_PKCS12=$authority/signer.p12 NEWTON_AUTHENTICODE_PASSWORD=wrong \
  bash scripts/release.sh >"$tmp/wrong.out" 2>&1); then
  echo "test-release.sh: a release went ahead with a wrong PKCS#12 password" >&2
  exit 1
fi
if ! grep -q 'does not open' "$tmp/wrong.out" || [ -e "${clones[1]}/build-release" ]; then
  echo "test-release.sh: the wrong password was not said before the build:" >&2
  cat "$tmp/wrong.out" >&2
  exit 1
fi

echo "=== release in ${clones[1]}, signed with OpenPGP and Authenticode"
(cd "${clones[1]}" && NEWTON_SIGNING_KEY=$key NEWTON_AUTHENTICODE_PKCS12=$authority/signer.p12 \
  bash scripts/release.sh >/dev/null)

windows=newton-fractal-$version-windows-x86_64
diff <(cd "$one" && find . -type f | LC_ALL=C sort) <(cd "$two" && find . -type f | LC_ALL=C sort)
# The Windows files, and the lists of every file's digest, differ by the
# signatures alone: below.
(cd "$one" && find . -type f ! -name '*.asc' ! -name InRelease ! -name Release.gpg ! -name "$windows*" \
  ! -name SHA256SUMS ! -name '*.cdx.json') | while read -r f; do
  cmp "$one/$f" "$two/$f"
done
(cd "$one" && sha256sum --check --quiet SHA256SUMS)
(cd "$two" && sha256sum --check --quiet SHA256SUMS)
bash tests/AuthenticodeTest.sh "$one" "$two" "$authority/ca.pem"
# The signed setup program's whole life under Wine, on a private X server:
# what it installs, the uninstaller too, carries the authority's signature.
unzip -q "$two/$windows.zip" -d "$tmp/signed-zip"
# This machine's build has the capture tool already in the test command,
# whose Windows stage may be building there at the same time.
[ -x build/tools/capture-window ] || build build -- capture-window
start_xvfb
NEWTON_AUTHENTICODE_CA=$authority/ca.pem NEWTON_WINDOWS_SETUP=$two/$windows-setup.exe \
  NEWTON_WINDOWS_PROGRAM=$tmp/signed-zip/$windows/newton-fractal.exe \
  bash tests/InstallerTest.sh "$PWD/build/tools/capture-window" "$version"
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
# The signed release, kept for the Debian stage, which installs it from its
# repository in other Debian releases (scripts/test-debian.sh packages).
rm -rf build/release
cp -a "$two" build/release
git rev-parse HEAD >build/release/commit
echo "=== release: the same bytes from both clones, $((SECONDS - start)) s"
