#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
#
# Makes a release of the checked-out commit in dist/: the Debian source
# package and the binary packages built from it (scripts/build-deb.sh), the
# Windows setup program and zip, the web page's zip, the source archive,
# their SBOM, and SHA256SUMS over them. Whoever builds the same
# commit, wherever and whenever, gets the same bytes: every time inside is
# the commit's, and no folder of the build machine's is.
#
# With NEWTON_SIGNING_KEY, the fingerprint of an OpenPGP key in the
# builder's GnuPG keyring, it also signs the release and makes a signed apt
# repository of it (scripts/sign-release.sh); with NEWTON_AUTHENTICODE_PKCS12
# (and NEWTON_AUTHENTICODE_PASSWORD), it signs every Windows file that runs
# with Authenticode (scripts/sign-windows.sh). Without either, it says what
# is unsigned.
#
# The Debian packages are built in a root of Debian 12, which needs root.
#
# With --debian, only the Debian packages, their SHA256SUMS and, with
# NEWTON_SIGNING_KEY, its signed apt repository: the same bytes as in the
# whole release, for what installs the package.
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
source scripts/lib/build.sh
source scripts/lib/sdl.sh
source scripts/lib/zip.sh

# shellcheck disable=SC2310 # a question: its status is the answer
in_clone || { echo "release.sh: a release is made from a git clone" >&2; exit 1; }
[ -z "$(git status --porcelain --untracked-files=no)" ] ||
  echo "release.sh: the tree has uncommitted changes: they are built, and the source archive holds" \
    "them too, but no commit does" >&2
parts=all
[ "${1:-}" != --debian ] || parts=debian
version=$(project_version)
release_epoch
# Every object compiled here, never taken from a cache: that two releases
# are the same bytes is proven by two compilations.
export CCACHE_DISABLE=1
bash scripts/setup.sh release
# A key that cannot sign is said before the build, not after it.
[ -z "${NEWTON_SIGNING_KEY:-}" ] || bash scripts/sign-release.sh --check
[ -z "${NEWTON_AUTHENTICODE_PKCS12:-}" ] || bash scripts/sign-windows.sh --check
rm -rf dist
mkdir dist

bash scripts/build-deb.sh dist
# Every other architecture at once; any that fails fails the release,
# before anything is signed.
logs=$(mktemp -d)
pids=()
for arch in $(debian_packages); do
  bash scripts/build-deb.sh dist "$arch" >"$logs/$arch.log" 2>&1 &
  pids+=("$arch=$!")
done
failed=()
for job in "${pids[@]}"; do
  wait "${job#*=}" || failed+=("${job%%=*}")
done
for arch in "${failed[@]}"; do
  echo "release.sh: the Debian package for $arch did not build:" >&2
  tail -40 "$logs/$arch.log" >&2
done
rm -rf "$logs"
[ ${#failed[@]} -eq 0 ] || exit 1

if [ "$parts" = all ]; then
  bash scripts/build-windows.sh --no-tests
  cp build-x86_64-w64-mingw32/newton-fractal-"$version"-windows-x86_64{.zip,-setup.exe} dist/

  bash scripts/build-web.sh --no-tests
  cp build-wasm32-emscripten/newton-fractal-"$version"-web.zip dist/

  source_archive | gzip -9n >"dist/newton-fractal-$version.tar.gz"

  sdl_source
  bash scripts/sbom.sh dist "$SDL_SOURCE" "$version" "dist/newton-fractal-$version.cdx.json"
fi

(cd dist && sha256sum -- * >SHA256SUMS)
echo "released in dist/:"
cat dist/SHA256SUMS
if [ -n "${NEWTON_SIGNING_KEY:-}" ]; then
  bash scripts/sign-release.sh
else
  echo "release.sh: this release is UNSIGNED: NEWTON_SIGNING_KEY names no key, so there is no" \
    "SHA256SUMS.asc and no apt repository" >&2
fi
[ -n "${NEWTON_AUTHENTICODE_PKCS12:-}" ] || [ "$parts" = debian ] ||
  echo "release.sh: the Windows files are UNSIGNED: NEWTON_AUTHENTICODE_PKCS12 names no" \
    "certificate, so Windows will warn before it runs them" >&2
