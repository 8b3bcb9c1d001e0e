#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
#
# Cross-builds the Windows program with mingw-w64: SDL2 from Debian's
# sources (once, into build-deps/), then newton-fractal.exe, which carries
# its compiler's runtime, so that SDL2.dll is the only file beside it. Leaves
# both, with LICENSE, README.txt and THIRD-PARTY-NOTICES.txt, in
# build-x86_64-w64-mingw32/newton-fractal-VERSION-windows-x86_64/, a zip of
# that folder beside it, and a setup program that installs them (-setup.exe),
# the same bytes for the same commit.
#
# With --no-tests, only the program: what a release needs.
#
# With NEWTON_AUTHENTICODE_PKCS12, every Windows file that runs is signed
# (scripts/sign-windows.sh): the zip's program, which the setup program
# installs too, the setup program's uninstaller and the setup program. The
# program is signed as a copy: the build's own stays as it was built.
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
source scripts/lib/build.sh
source scripts/lib/sdl.sh
source scripts/lib/zip.sh

tests=ON
[ "${1:-}" != --no-tests ] || tests=OFF

bash scripts/setup.sh windows
signing=${NEWTON_AUTHENTICODE_PKCS12:+yes}
# A key that cannot sign is said before the build, not after it.
[ -z "$signing" ] || bash scripts/sign-windows.sh --check
release_epoch
triplet=x86_64-w64-mingw32
sdl_for "$triplet"
cross_build "$triplet" -DCMAKE_PREFIX_PATH="$SDL_PREFIX" -DNEWTON_TESTS="$tests"
dir=build-$triplet
sdl_source
bash scripts/notices.sh windows "$SDL_SOURCE" "$dir/THIRD-PARTY-NOTICES.txt"
name=newton-fractal-$(project_version)-windows-x86_64
program=$dir/newton-fractal.exe
nsis_signing=()
if [ -n "$signing" ]; then
  mkdir -p "$dir/signed"
  cp "$program" "$dir/signed/"
  program=$dir/signed/newton-fractal.exe
  bash scripts/sign-windows.sh "$program"
  nsis_signing=(-DSIGN="bash \"$PWD/scripts/sign-windows.sh\"")
fi
zip_folder "$dir" "$name" "$program" "$dir/SDL2.dll" "$dir/README.txt" \
  "$dir/THIRD-PARTY-NOTICES.txt" LICENSE
# The setup program installs exactly the zip's files.
makensis -V2 -DVERSION="$(project_version)" -DFILES="$PWD/$dir/$name" \
  -DICON="$PWD/packaging/icons/newton-fractal.ico" -DOUTFILE="$PWD/$dir/$name-setup.exe" \
  "${nsis_signing[@]}" packaging/windows/newton-fractal.nsi
echo "built $dir/$name-setup.exe"
