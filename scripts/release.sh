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
#
# With --part PART, one part of it, into dist/ as it is, for a test that
# runs the parts side by side and then the last (scripts/test-release.sh):
# debian (the source package and this machine's binary packages), debian
# ARCH (another architecture's, from that
# source package), windows, web, and finish (the source archive, the SBOM,
# SHA256SUMS and the signatures, over what the others made; finish-debian,
# as --debian ends).
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
source scripts/lib/build.sh
source scripts/lib/sdl.sh
source scripts/lib/zip.sh

usage() {
  echo "usage: scripts/release.sh [--debian | --part debian [ARCH] | windows | web | finish | finish-debian]" >&2
  exit 2
}
# shellcheck disable=SC2310 # a question: its status is the answer
in_clone || { echo "release.sh: a release is made from a git clone" >&2; exit 1; }
parts=(debian)
for arch in $(debian_packages); do parts+=("debian $arch"); done
case "${1:-}" in
  "") parts+=(windows web finish) ;;
  --debian) parts+=(finish-debian) ;;
  --part)
    case "${2:-} ${3:-}" in
      "debian "*)
        # shellcheck disable=SC2310 # a question: its status is the answer
        [ -z "${3:-}" ] || debian_platform "$3" >/dev/null || usage ;;
      "windows " | "web " | "finish " | "finish-debian ") ;;
      *) usage ;;
    esac
    parts=("${2} ${3:-}") ;;
  *) usage ;;
esac
[ -z "$(git status --porcelain --untracked-files=no)" ] ||
  echo "release.sh: the tree has uncommitted changes: they are built, and the source archive holds" \
    "them too, but no commit does" >&2
version=$(project_version)
release_epoch
# Every object compiled here, never taken from a cache: that two releases
# are the same bytes is proven by two compilations.
export CCACHE_DISABLE=1
bash scripts/setup.sh release
# A key that cannot sign is said before the build, not after it.
[ -z "${NEWTON_SIGNING_KEY:-}" ] || bash scripts/sign-release.sh --check
[ -z "${NEWTON_AUTHENTICODE_PKCS12:-}" ] || bash scripts/sign-windows.sh --check
# A whole release starts from nothing.
[ "${1:-}" = --part ] || rm -rf dist
mkdir -p dist

for part in "${parts[@]}"; do
  read -r name arch <<<"$part"
  case "$name" in
    debian)
      if [ -z "$arch" ]; then
        bash scripts/build-deb.sh dist
      else
        # Any architecture that fails fails the release, before anything
        # is signed.
        log=$(mktemp)
        bash scripts/build-deb.sh dist "$arch" >"$log" 2>&1 || {
          echo "release.sh: the Debian package for $arch did not build:" >&2
          tail -40 "$log" >&2
          rm -f "$log"
          exit 1
        }
        rm -f "$log"
      fi ;;
    windows)
      bash scripts/build-windows.sh --no-tests
      cp build-x86_64-w64-mingw32/newton-fractal-"$version"-windows-x86_64{.zip,-setup.exe} dist/ ;;
    web)
      bash scripts/build-web.sh --no-tests
      cp build-wasm32-emscripten/newton-fractal-"$version"-web.zip dist/ ;;
    finish | finish-debian)
      if [ "$name" = finish ]; then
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
      [ -n "${NEWTON_AUTHENTICODE_PKCS12:-}" ] || [ "$name" = finish-debian ] ||
        echo "release.sh: the Windows files are UNSIGNED: NEWTON_AUTHENTICODE_PKCS12 names no" \
          "certificate, so Windows will warn before it runs them" >&2 ;;
  esac
done
