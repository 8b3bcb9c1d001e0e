#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
#
# Builds the program for the browser with Debian's Emscripten: SDL2 from
# Debian's sources (once, into build-deps/), then the page in
# build-wasm32-emscripten/web/ (index.html, newton-fractal.js,
# newton-fractal.wasm, THIRD-PARTY-NOTICES.txt), and a zip of that folder
# beside it, the same bytes for the same commit.
#
# With --no-tests, only the program: what a release needs.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/build.sh
source scripts/lib/sdl.sh
source scripts/lib/zip.sh

# write_sdl_checks CMAKECACHE VERSIONS: the answers of a full SDL2
# configure's checks in CMAKECACHE, as a CMake initial cache (cmake -C)
# for those versions (a "# For:" line), so that the next configure asks
# none of them again.
write_sdl_checks() {
  local cache=$1 versions=$2
  # REUSE-IgnoreStart: the lines below are the written file's, not this one's.
  printf '%s\n' "# SPDX-FileCopyrightText: 2026 The Newton fractal developers" \
    "# SPDX-License-Identifier: MIT" "" \
    "# The answers of SDL2's configure checks for the browser, taken from a full" \
    "# configure by scripts/build-web.sh, which uses them only for the versions" \
    "# below and otherwise configures in full and writes this file anew." \
    "# For: $versions"
  sed -n 's/^\([A-Za-z0-9_]*\):INTERNAL=\(1\|\)$/\1 \2/p' "$cache" | grep -v '^CMAKE_' | LC_ALL=C sort |
    while read -r name value; do
      echo "set($name \"$value\" CACHE INTERNAL \"\")"
    done
  # REUSE-IgnoreEnd
}

tests=ON
[ "${1:-}" != --no-tests ] || tests=OFF

bash scripts/setup.sh web
# Debian's emcc runs its JavaScript tools with node, which must find
# Debian's node modules (acorn) even where the machine's node is not
# Debian's.
export NODE_PATH=/usr/share/nodejs
release_epoch
triplet=wasm32-emscripten

# SDL2's configure checks, each a whole Emscripten link, take over ten
# minutes; their answers for these versions of SDL2 and Emscripten are kept
# in cmake/sdl2-checks/. For any other versions SDL2 is configured in full,
# and the file is written anew from what that found.
sdl_source
checks=cmake/sdl2-checks/$triplet.cmake
for_versions="libsdl2 ${SDL_SOURCE##*/libsdl2-}, emscripten $(dpkg-query -W -f='${Version}' emscripten)"
initial=()
! grep -qxF "# For: $for_versions" "$checks" 2>/dev/null || initial=(-C "$checks")
# Only what the program uses: video, events, the renderers and timers.
build_sdl "$triplet" "${initial[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_FILESYSTEM=OFF \
  -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_THREADS=OFF -DSDL_ATOMIC=OFF -DSDL_LOADSO=OFF -DSDL_CPUINFO=OFF
if [ ${#initial[@]} -eq 0 ]; then
  write_sdl_checks "$SDL_PREFIX-build/CMakeCache.txt" "$for_versions" >"$checks"
  echo "build-web.sh: SDL2's checks for these versions are new; commit $checks" >&2
fi
cross_build "$triplet" -DNEWTON_TESTS="$tests"
dir=build-$triplet
bash scripts/notices.sh web "$SDL_SOURCE" "$dir/web/THIRD-PARTY-NOTICES.txt"
zip_folder "$dir" "newton-fractal-$(project_version)-web" "$dir/web/index.html" \
  "$dir/web/newton-fractal.js" "$dir/web/newton-fractal.wasm" "$dir/web/THIRD-PARTY-NOTICES.txt"
