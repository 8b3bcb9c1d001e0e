# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
# shellcheck shell=bash

# Sourced: the Debian packages that each of scripts/setup.sh's profiles
# needs.

source "$(dirname "${BASH_SOURCE[0]}")/build.sh"

capture=(xvfb xauth libgl1-mesa-dri libx11-dev imagemagick)

# cross_target TRIPLET: what building for and running on TRIPLET needs.
cross_target() {
  local arch
  packages+=(qemu-user googletest dpkg-dev "g++-$1")
  arch=$(debian_arch "$1")
  if [ -n "$arch" ]; then
    packages+=("libsdl2-dev:$arch" "libgtest-dev:$arch")
    # Read whole: grep -q in a pipe can end dpkg by SIGPIPE, a failure
    # under pipefail.
    [[ " $(dpkg --print-foreign-architectures | tr '\n' ' ') " == *" $arch "* ]] || need_arch+=("$arch")
  fi
}

# want_node: Node and npm; the machine's own will do.
want_node() {
  command -v npm >/dev/null || packages+=(nodejs npm)
}

# setup_packages PROFILE...: sets packages to what building and the
# PROFILEs need, and need_arch to the architectures that dpkg must add.
setup_packages() {
  local profile
  packages=(cmake g++ make libsdl2-dev x11-utils)
  need_arch=()
  for profile in "$@"; do setup_profile "$profile"; done
}

# setup_profile PROFILE: adds what PROFILE needs to packages and need_arch.
setup_profile() {
  local profile=$1 triplet
  case "$profile" in
    capture) packages+=("${capture[@]}") ;;
    bench) packages+=(libbenchmark-dev) ;;
    test) packages+=("${capture[@]}" libbenchmark-dev libgtest-dev clang valgrind ccache
      desktop-file-utils appstream dpkg-dev file lintian devscripts man-db reuse icoutils
      weston libdecor-0-plugin-1-cairo xdotool clang-format clang-tidy shellcheck jq git)
      # ESLint, from package-lock.json.
      want_node ;;
    cross)
      for triplet in $(platforms STAGES cross); do cross_target "$triplet"; done ;;
    # Each platform's own (cmake/Platforms.cmake).
    platforms)
      for triplet in $(platforms); do setup_profile "$(platform_field "$triplet" SETUP)"; done ;;
    *-linux-gnu*) cross_target "$profile" ;;
    qemu) packages+=(qemu-user) ;;
    web) packages+=(emscripten googletest zip patch) ;;
    browser) packages+=(chromium firefox-esr webkit2gtk-driver "${capture[@]}")
      # Node and npm drive them.
      want_node ;;
    node) want_node ;;
    roots) packages+=(mmdebstrap autopkgtest piuparts) ;;
    release) packages+=(dpkg-dev mmdebstrap file unzip jq gnupg apt-utils python3 openssl osslsigncode 7zip) ;;
    windows) packages+=(g++-mingw-w64-x86-64-posix googletest dpkg-dev wine wine64 zip nsis
      libxml2-utils mmdebstrap) ;;
    *) echo "setup.sh: unknown profile $profile" >&2; exit 2 ;;
  esac
}

# setup_missing: sets missing to the packages of setup_packages that are
# not installed.
setup_missing() {
  local p
  missing=()
  for p in $(printf '%s\n' "${packages[@]}" | sort -u); do
    # A package installed for several architectures says so for each.
    [[ $(dpkg-query -W -f='${Status} ' "$p" 2>/dev/null || true) == *"install ok installed"* ]] || missing+=("$p")
  done
}

# setup_check PROFILE...: fails, naming the set-up command, unless
# everything the PROFILEs need is installed. What a stage of the test
# command calls: the set-up is the test command's, before CTest starts.
setup_check() {
  setup_packages "$@"
  setup_missing
  [ ${#missing[@]} -gt 0 ] || [ ${#need_arch[@]} -gt 0 ] || return 0
  local arches=''
  [ ${#need_arch[@]} -eq 0 ] || arches=" (and the architectures ${need_arch[*]} in dpkg)"
  echo "not set up: ${missing[*]}$arches; scripts/setup.sh $* installs them, as the test command" \
    "does before CTest starts" >&2
  exit 1
}
