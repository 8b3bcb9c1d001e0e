# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT

# Sourced by the other scripts: what they share.

# debian_arch TRIPLET: prints Debian's architecture for a Linux target whose
# libraries come as multiarch packages; nothing for one whose do not
# (s390x: Debian's C library there lags the build machine's, so SDL2 is
# built from source for it).
debian_arch() {
  case "$1" in
    i686-linux-gnu) echo i386 ;;
    aarch64-linux-gnu) echo arm64 ;;
    arm-linux-gnueabihf) echo armhf ;;
    s390x-linux-gnu) ;;
    *) echo "unknown target $1" >&2; return 2 ;;
  esac
}

# project_version: the one version, from project() in CMakeLists.txt.
project_version() {
  sed -n 's/^project(newton-fractal VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt
}

# release_epoch: exports SOURCE_DATE_EPOCH, the time every file of a release
# carries: the commit's, or in an unpacked source archive (which has no
# .git) its files' time, which git archive set to the commit's.
release_epoch() {
  if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
      SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
    else
      SOURCE_DATE_EPOCH=$(stat -c %Y CMakeLists.txt)
    fi
  fi
  export SOURCE_DATE_EPOCH
}

# pack_zip FOLDER ZIP: zips FOLDER (relative to the current directory) so
# that the same files give the same bytes: names in a fixed order, each
# file's time SOURCE_DATE_EPOCH, modes set here, no owners.
pack_zip() {
  local folder=$1 zip=$2
  find "$folder" -type d -exec chmod 755 {} +
  find "$folder" -type f -exec chmod 644 {} +
  find "$folder" -type f -name '*.exe' -exec chmod 755 {} +
  find "$folder" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
  rm -f "$zip"
  find "$folder" | LC_ALL=C sort | TZ=UTC0 zip -q -X -@ "$zip"
}

# zip_folder DIR NAME FILE...: puts the files in DIR/NAME/, afresh, and
# zips that folder as DIR/NAME.zip with pack_zip.
zip_folder() {
  local dir=$1 name=$2
  shift 2
  rm -rf "${dir:?}/$name" "$dir/$name.zip"
  mkdir "$dir/$name"
  cp "$@" "$dir/$name/"
  (cd "$dir" && pack_zip "$name" "$name.zip")
  echo "built $dir/$name.zip"
}

# build DIR TESTS TARGET...: an optimised build of the targets in DIR, with
# the tests configured in (ON) or not (OFF).
build() {
  local dir=$1 tests=$2
  shift 2
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DNEWTON_TESTS="$tests" >/dev/null
  cmake --build "$dir" -j"$(nproc)" --target "$@"
}

# cross_build TRIPLET OPTION...: an optimised build, warnings as errors, in
# build-TRIPLET with cmake/toolchains/TRIPLET.cmake and the CMake options
# given.
cross_build() {
  local triplet=$1
  shift
  cmake -S . -B "build-$triplet" -DCMAKE_TOOLCHAIN_FILE="cmake/toolchains/$triplet.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DNEWTON_WERROR=ON "$@" >/dev/null
  cmake --build "build-$triplet" -j"$(nproc)"
}

# on_exit COMMAND: runs COMMAND when the calling shell exits, before those
# given earlier.
EXIT_COMMANDS=()
on_exit() {
  EXIT_COMMANDS=("$1" "${EXIT_COMMANDS[@]}")
  trap 'for c in "${EXIT_COMMANDS[@]}"; do eval "$c"; done' EXIT
}

# display_answers: whether a desktop answers here: a Wayland compositor at
# the socket that WAYLAND_DISPLAY names, or an X server at DISPLAY. A stale
# DISPLAY (an ended ssh forwarding, a closed session) does not.
display_answers() {
  if [ -n "${WAYLAND_DISPLAY:-}" ]; then
    local socket=$WAYLAND_DISPLAY
    [[ $socket == /* ]] || socket=${XDG_RUNTIME_DIR:-/nonexistent}/$socket
    [ ! -S "$socket" ] || return 0
  fi
  [ -n "${DISPLAY:-}" ] && timeout 10 xdpyinfo >/dev/null 2>&1
}

# start_xvfb: starts an X server on a free display number, exports DISPLAY,
# and stops the server when the calling shell exits.
start_xvfb() {
  local fifo
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  # -displayfd picks the first free display and writes its number.
  # -noreset: without it the server resets whenever its last client leaves,
  # and refuses connections meanwhile.
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$fifo" 2>/dev/null &
  XVFB_PID=$!
  on_exit 'kill "$XVFB_PID" 2>/dev/null || true'
  local number
  read -r -t 30 number <"$fifo" || { echo "Xvfb did not start" >&2; exit 1; }
  rm -f "$fifo"
  export DISPLAY=":$number"
}

# start_wine PREFIX: makes a Wine prefix in PREFIX (once) and starts a Wine
# server for it that lasts until the calling shell exits. Wine's helper
# processes keep the output they were started with; started here, they hold
# /dev/null, not a test's pipes.
start_wine() {
  export WINEPREFIX=$1 WINEDEBUG=-all
  mkdir -p "$WINEPREFIX"
  /usr/lib/wine/wineserver -p >/dev/null 2>&1
  on_exit '{ /usr/lib/wine/wineserver -k && /usr/lib/wine/wineserver -w; } 2>/dev/null || true'
  # No Mono or Gecko: their installers would ask.
  WINEDLLOVERRIDES="mscoree,mshtml=" /usr/lib/wine/wine64 wineboot --init </dev/null >/dev/null 2>&1
}

# show_finished PROGRAM CAPTURE PPM: runs PROGRAM on the X server in DISPLAY,
# waits with the capture tool CAPTURE until its window titled "Ravevi
# zizezev 6" shows exactly the finished picture, saves the window as the
# server shows it, and closes it as a user would. Fails unless the program
# then exits with status 0.
show_finished() {
  local program=$1 capture=$2 ppm=$3 pid status=0
  SDL_VIDEODRIVER=x11 "$program" &
  pid=$!
  if ! "$capture" "Ravevi zizezev 6" "$ppm" --close; then
    kill "$pid" 2>/dev/null || true
    return 1
  fi
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || { echo "the program exited with status $status after a close request" >&2; return 1; }
}

# save_finished_window DIR PNG: show_finished with DIR's program and capture
# tool, the window saved as PNG.
save_finished_window() {
  local dir=$1 png=$2 ppm
  ppm=$(mktemp --suffix=.ppm)
  show_finished "$dir/newton-fractal" "$dir/tests/capture-window" "$ppm" || { rm -f "$ppm"; return 1; }
  mkdir -p "$(dirname "$png")"
  convert "$ppm" -strip "$png"
  rm -f "$ppm"
}

# sdl_source: sets SDL_SOURCE to the folder of SDL2's sources, got once
# from Debian's libsdl2 source package into build-deps/. apt is given a
# private sources folder, a copy of this machine's own entries as deb-src,
# so that its own configuration stays as it is.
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
}

# build_sdl TRIPLET OPTION...: sets SDL_PREFIX to SDL2 for the target of
# cmake/toolchains/TRIPLET.cmake, built once from Debian's sources into
# build-deps/TRIPLET/sdl2, with only video, events and the renderer.
build_sdl() {
  local triplet=$1
  shift
  SDL_PREFIX=$PWD/build-deps/$triplet/sdl2
  # Built again when the toolchain file, the options or this function change.
  local key
  key="$(sha256sum <"cmake/toolchains/$triplet.cmake") $(declare -f build_sdl | sha256sum) $*"
  [ "$(cat "$SDL_PREFIX/.done" 2>/dev/null)" != "$key" ] || return 0
  sdl_source
  rm -rf "$SDL_PREFIX" "$SDL_PREFIX-build"
  # The build machine's pkg-config knows only its own libraries. No folder
  # of this machine's goes into the library (SDL names its source files in
  # its messages), so that a release is the same bytes wherever it is made.
  PKG_CONFIG_LIBDIR=/nonexistent cmake -S "$SDL_SOURCE" -B "$SDL_PREFIX-build" \
    -DCMAKE_C_FLAGS="-ffile-prefix-map=$SDL_SOURCE/=libsdl2/ -ffile-prefix-map=$SDL_PREFIX-build/=" \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/$triplet.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$SDL_PREFIX" -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF \
    -DSDL_AUDIO=OFF -DSDL_LIBSAMPLERATE=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF \
    -DSDL_SENSOR=OFF -DSDL_POWER=OFF "$@" >/dev/null
  cmake --build "$SDL_PREFIX-build" -j"$(nproc)" >/dev/null
  cmake --install "$SDL_PREFIX-build" >/dev/null
  echo "$key" >"$SDL_PREFIX/.done"
}

# write_sdl_checks CMAKECACHE VERSIONS: the answers of a full SDL2
# configure's checks in CMAKECACHE, as a CMake initial cache (cmake -C)
# for those versions (a "# For:" line), so that the next configure asks
# none of them again.
write_sdl_checks() {
  local cache=$1 versions=$2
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
}
