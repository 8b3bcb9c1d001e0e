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
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/build.sh
source scripts/lib/process.sh

start=$SECONDS
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "test-release.sh: not a git clone (an unpacked source archive?): no release to compare"
  exit 0
fi
[ -z "$(git status --porcelain)" ] ||
  echo "test-release.sh: uncommitted changes are not part of the clones" >&2
version=$(project_version)
tmp=$(mktemp -d)
on_exit 'rm -rf "$tmp"'

clones=("$tmp/one" "$tmp/a/second/clone")
for clone in "${clones[@]}"; do
  echo "=== release in $clone"
  git clone -q . "$clone"
  # SDL2's sources too: the notices quote its license.
  for deps in build-deps/{x86_64-w64-mingw32,wasm32-emscripten}/sdl2 build-deps/src; do
    if [ -d "$deps" ]; then
      mkdir -p "$clone/$(dirname "$deps")"
      cp -a "$deps" "$clone/$deps"
    fi
  done
  (cd "$clone" && bash scripts/release.sh >/dev/null)
done

one=${clones[0]}/dist two=${clones[1]}/dist
diff <(cd "$one" && ls) <(cd "$two" && ls)
for f in "$one"/*; do
  cmp "$f" "$two/$(basename "$f")"
done
(cd "$one" && sha256sum --check --quiet SHA256SUMS)

# zip_holds ZIP FILE...: the zip holds its folder with exactly these files.
zip_holds() {
  local zip=$1
  shift
  diff -u <(printf '%s\n' "$@" | sed "s|^|$zip/|" | LC_ALL=C sort) \
    <(unzip -Z1 "$one/$zip.zip" | grep -v "/$" | LC_ALL=C sort)
}
zip_holds "newton-fractal-$version-windows-x86_64" LICENSE README.txt SDL2.dll THIRD-PARTY-NOTICES.txt \
  newton-fractal.exe
zip_holds "newton-fractal-$version-web" THIRD-PARTY-NOTICES.txt index.html newton-fractal.js newton-fractal.wasm

# Every artifact, unpacked, names none of the folders it was built in. The
# setup program installs the Windows zip's files. The source archive is
# left out: it is the commit's files, which name build-deps/ themselves.
unpacked=$tmp/unpacked
mkdir "$unpacked"
dpkg-deb -x "$one/newton-fractal_${version}_amd64.deb" "$unpacked/deb"
for zip in "$one"/*.zip; do
  unzip -q "$zip" -d "$unpacked/$(basename "$zip" .zip)"
done
cp "$one"/*-setup.exe "$unpacked/"
if grep -r -a -l -F -e "$PWD" -e "${clones[0]}" -e "${clones[1]}" -e build-deps "$unpacked"; then
  echo "test-release.sh: these artifacts name a folder of the machine that built them" >&2
  exit 1
fi
ls "$one"
echo "=== release: the same bytes from both clones, $((SECONDS - start)) s"
