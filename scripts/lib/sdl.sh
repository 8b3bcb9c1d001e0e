# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
# shellcheck shell=bash

# Sourced: SDL2 from Debian's sources, for the machines whose SDL2 Debian
# does not ship.

source "$(dirname "${BASH_SOURCE[0]}")/build.sh"

# sdl_source [TRIPLET]: sets SDL_SOURCE to the folder of SDL2's sources, got
# once from Debian's libsdl2 source package into build-deps/. apt is given a
# private sources folder, a copy of this machine's own entries as deb-src,
# so that its own configuration stays as it is. With a TRIPLET and
# SDL_CHANGES naming a folder of changes to SDL (files of their own in its
# src/, added to SDL's, and its hooks.patch, the lines that hook them into
# SDL's own files), to a copy for that target alone, in
# build-deps/TRIPLET/, with them made.
sdl_source() {
  local deps=$PWD/build-deps apt f found
  found=("$deps"/src/libsdl2-*/)
  if [ ! -d "${found[0]}" ]; then
    apt=$deps/apt
    rm -rf "$apt" "$deps/src"
    mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$deps/src"
    for f in /etc/apt/sources.list.d/*.sources; do
      [ ! -e "$f" ] || sed 's/^Types:.*/Types: deb-src/' "$f" >"$apt/sources.list.d/$(basename "$f")"
    done
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [ ! -e "$f" ] || sed -n 's/^deb /deb-src /p' "$f" >"$apt/sources.list.d/$(basename "$f")"
    done
    local private=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt/sources.list.d"
      -o Dir::State::Lists="$apt/lists")
    apt-get "${private[@]}" update
    (cd "$deps/src" && apt-get "${private[@]}" source libsdl2)
    found=("$deps"/src/libsdl2-*/)
  fi
  SDL_SOURCE=${found[0]%/}
  [ -n "${1:-}" ] && [ -n "${SDL_CHANGES:-}" ] || return 0
  # Made again when the changes do; the folder keeps the sources' name,
  # which says their version. The key is the hooks' digest, then that of
  # every file of the changes: only the hooks can change what SDL's
  # configure finds (build_sdl_kept).
  local patched=$deps/$1/src/${SDL_SOURCE##*/} key
  key="$(sha256sum <"$SDL_CHANGES/hooks.patch" | cut -c1-64) $(sdl_changes_digest)"
  if [ "$(cat "$patched.patched" 2>/dev/null)" != "$key" ]; then
    rm -rf "$patched" "$patched.patched"
    mkdir -p "${patched%/*}"
    cp -a "$SDL_SOURCE" "$patched"
    cp -r "$SDL_CHANGES/src/." "$patched/src/"
    patch -s -p1 --fuzz=0 -d "$patched" <"$SDL_CHANGES/hooks.patch"
    echo "$key" >"$patched.patched"
  fi
  SDL_SOURCE=$patched
}

# sdl_changes_digest: the digest of SDL_CHANGES's files, names and contents.
sdl_changes_digest() {
  (cd "$SDL_CHANGES" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum) | sha256sum | cut -c1-64
}

# sdl_changes_sources: the C files of SDL_CHANGES, as named in SDL's
# sources (src/...), one a line.
sdl_changes_sources() {
  (cd "$SDL_CHANGES" && find src -name '*.c' | LC_ALL=C sort)
}

# build_sdl TRIPLET OPTION...: sets SDL_PREFIX to SDL2 for the target of
# cmake/toolchains/TRIPLET.cmake, built once from Debian's sources into
# build-deps/TRIPLET/sdl2, with only video, events and the renderer.
build_sdl() {
  local triplet=$1
  shift
  SDL_PREFIX=$PWD/build-deps/$triplet/sdl2
  sdl_source "$triplet"
  mkdir -p "${SDL_PREFIX%/*}"
  # Built again when the toolchain file, the sources (patched or not), the
  # options or this function change; the same in every clone of the tree
  # (the release test copies a build into its clones).
  local key
  key="$(sha256sum <"cmake/toolchains/$triplet.cmake") $(declare -f build_sdl check_sdl_changes | sha256sum)"
  key+=" ${SDL_SOURCE#"$PWD"/} $(cat "$SDL_SOURCE.patched" 2>/dev/null || true) $*"
  [ "$(cat "$SDL_PREFIX/.done" 2>/dev/null)" != "$key" ] || return 0
  # Every clone's build of the same key, with the same toolchain
  # (SDL_VERSIONS), is the same: one is kept in the user's cache folder,
  # and a fresh clone takes a copy.
  local kept
  kept=$newton_cache/sdl2/$triplet-$(sha256sum <<<"$key ${SDL_VERSIONS:-}" | cut -c1-16)
  rm -rf "$SDL_PREFIX" "$SDL_PREFIX-build"
  if [ "$(cat "$kept/.done" 2>/dev/null)" = "$key" ]; then
    cp -a "$kept" "$SDL_PREFIX"
    touch "$kept"
    return 0
  fi
  # The build machine's pkg-config knows only its own libraries. No folder
  # of this machine's goes into the library (SDL names its source files in
  # its messages), so that a release is the same bytes wherever it is made.
  local initial=()
  [ -z "${SDL_CHECKS:-}" ] || initial=(-C "$SDL_CHECKS")
  PKG_CONFIG_LIBDIR=/nonexistent cmake "${initial[@]}" -S "$SDL_SOURCE" -B "$SDL_PREFIX-build" \
    -DCMAKE_C_FLAGS="-ffile-prefix-map=$SDL_SOURCE/=libsdl2/ -ffile-prefix-map=$SDL_PREFIX-build/=" \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/$triplet.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$SDL_PREFIX" -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF \
    -DSDL_AUDIO=OFF -DSDL_LIBSAMPLERATE=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF \
    -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON "$@" >/dev/null
  cmake --build "$SDL_PREFIX-build" -j"$(job_count)" >/dev/null
  [ -z "${SDL_CHANGES:-}" ] || check_sdl_changes "$SDL_PREFIX-build"
  cmake --install "$SDL_PREFIX-build" >/dev/null
  echo "$key" >"$SDL_PREFIX/.done"
  # Copied whole, then renamed: another run that kept the same build first
  # keeps its copy.
  local copy
  mkdir -p "${kept%/*}"
  copy=$(mktemp -d "$kept.XXXXXX")
  cp -a "$SDL_PREFIX/." "$copy/"
  mv -T "$copy" "$kept" 2>/dev/null || rm -rf "$copy"
  find "${kept%/*}" -mindepth 1 -maxdepth 1 -mtime +30 -exec rm -rf {} +
}

# check_sdl_changes BUILD: SDL_CHANGES's C files, as SDL's build in BUILD
# compiled them, compiled again with SDL's own warnings as errors, and read
# by clang-tidy (SDL_CHANGES/.clang-tidy) with the same configuration and
# the target and system headers that emcc gives clang. Fails on any
# finding.
check_sdl_changes() {
  local build=$1 file entry directory args=() compile=() tidy=() more=() target=() i status=0 object
  read -ra target <<<"$(emcc --cflags | sed -E 's/ -mllvm [^ ]+//g')"
  object=$(mktemp)
  while read -r file; do
    entry=$(jq -c --arg file "$SDL_SOURCE/$file" '.[] | select(.file == $file)' "$build/compile_commands.json")
    if [ -z "$entry" ]; then
      echo "SDL's build did not compile $file"
      status=1
      continue
    fi
    directory=$(jq -r .directory <<<"$entry")
    # Split as the shell would: the command quotes some of its paths.
    mapfile -d '' args < <(jq -r .command <<<"$entry" | xargs printf '%s\0')
    # SDL's command, its output elsewhere; for clang-tidy without the
    # compiler, its output and its input, with emcc's target.
    compile=("${args[0]}")
    tidy=()
    for ((i = 1; i < ${#args[@]}; i++)); do
      case "${args[i]}" in
        -o) i=$((i + 1)) ;;
        -c) compile+=(-c "${args[i + 1]}"); i=$((i + 1)) ;;
        # clang-tidy reads no response file: what it holds, then.
        @*)
          compile+=("${args[i]}")
          mapfile -d '' more < <(xargs printf '%s\0' <"$directory/${args[i]#@}")
          tidy+=("${more[@]}") ;;
        *) compile+=("${args[i]}"); tidy+=("${args[i]}") ;;
      esac
    done
    (cd "$directory" && "${compile[@]}" -Werror -o "$object") || status=1
    (cd "$directory" && clang-tidy --quiet --config-file="$OLDPWD/$SDL_CHANGES/.clang-tidy" "$SDL_SOURCE/$file" -- \
      "${tidy[@]}" "${target[@]}") || status=1
  done < <(sdl_changes_sources)
  rm -f "$object"
  return "$status"
}

# toolchain_versions TRIPLET: the Debian packages, with their versions, of
# a GNU cross toolchain: the one of its compiler and the one of its C
# library's headers.
toolchain_versions() {
  local packages
  packages=$(dpkg -S "$(readlink -f "$(command -v "$1-gcc")")" "/usr/$1/include/stdio.h" | cut -d: -f1)
  # shellcheck disable=SC2086 # one package a word
  dpkg-query -W -f='${Package} ${Version}, ' $packages | sed 's/, $//'
}

# sdl_for TRIPLET: SDL_PREFIX, SDL2 for TRIPLET as the program needs it
# there, built by build_sdl_kept. Only what the program uses: on Windows
# video with Direct3D; in the browser video, events, the renderers and
# timers, linked in, with the page's frame once per animation frame, not
# after every row; on s390x and armel, whose Debian 12 libraries lag this
# machine's, and riscv64, which Debian 12 does not have, the off-screen
# drivers and the software renderer, which their tests need.
sdl_for() {
  local triplet=$1
  case "$triplet" in
    x86_64-w64-mingw32)
      build_sdl_kept "$triplet" "" -DSDL_OPENGL=OFF -DSDL_OPENGLES=OFF -DSDL_VULKAN=OFF ;;
    wasm32-emscripten)
      # Debian's emcc runs its JavaScript tools with node, which must find
      # Debian's node modules (acorn) even where the machine's node is not
      # Debian's.
      export NODE_PATH=/usr/share/nodejs
      SDL_CHANGES=packaging/web/sdl2
      build_sdl_kept "$triplet" "emscripten $(dpkg-query -W -f='${Version}' emscripten)" \
        -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_FILESYSTEM=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF \
        -DSDL_THREADS=OFF -DSDL_ATOMIC=OFF -DSDL_LOADSO=OFF -DSDL_CPUINFO=OFF ;;
    s390x-linux-gnu | arm-linux-gnueabi | riscv64-linux-gnu)
      build_sdl_kept "$triplet" "" -DSDL_X11=OFF -DSDL_WAYLAND=OFF -DSDL_KMSDRM=OFF -DSDL_OPENGL=OFF \
        -DSDL_OPENGLES=OFF -DSDL_VULKAN=OFF -DSDL_DBUS=OFF -DSDL_IBUS=OFF -DSDL_LIBUDEV=OFF ;;
    *) echo "sdl_for: Debian ships SDL2 for $triplet" >&2; return 2 ;;
  esac
}

# build_sdl_kept TRIPLET VERSIONS OPTION...: build_sdl, with the answers of
# SDL2's configure checks kept in the user's cache folder. Each check
# compiles and links a program, which for Windows and the browser takes
# minutes in all; the answers are found once by a full configure, and
# taken again only for everything that could change them: SDL2's sources,
# the toolchain (VERSIONS: its packages' versions, or "" for a GNU cross
# toolchain's as toolchain_versions finds them), CMake's version, the
# toolchain file and the options.
build_sdl_kept() {
  local triplet=$1 versions=$2 checks key
  shift 2
  [ -n "$versions" ] || versions=$(toolchain_versions "$triplet")
  sdl_source "$triplet"
  key=$({
    echo "${SDL_SOURCE##*/} $(cut -d' ' -f1 "$SDL_SOURCE.patched" 2>/dev/null || true)"
    echo "$versions"
    cmake --version | head -1
    cat "cmake/toolchains/$triplet.cmake"
    echo "$*"
  } | sha256sum | cut -c1-64)
  checks=$newton_cache/sdl2-checks/$triplet-$key.cmake
  # The answers, when found before: the build's key leaves them out, since
  # they change nothing that is built.
  SDL_CHECKS=
  [ ! -f "$checks" ] || SDL_CHECKS=$checks
  SDL_VERSIONS=$versions build_sdl "$triplet" "$@"
  # Kept from a configure of this run's own: a build that another clone
  # made, copied here, configured nothing.
  if [ -z "$SDL_CHECKS" ] && [ -f "$SDL_PREFIX-build/CMakeCache.txt" ]; then
    mkdir -p "${checks%/*}"
    write_sdl_checks "$SDL_PREFIX-build/CMakeCache.txt" >"$checks.new"
    mv "$checks.new" "$checks"
    find "${checks%/*}" -name '*.cmake' -mtime +30 -delete
  fi
}

# write_sdl_checks CMAKECACHE: the answers of a full SDL2 configure's
# checks in CMAKECACHE, as a CMake initial cache (cmake -C).
write_sdl_checks() {
  sed -n 's/^\([A-Za-z0-9_]*\):INTERNAL=\(1\|\)$/\1 \2/p' "$1" | grep -v '^CMAKE_' | LC_ALL=C sort |
    while read -r name value; do
      echo "set($name \"$value\" CACHE INTERNAL \"\")"
    done
}
