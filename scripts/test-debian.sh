#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
#
#   scripts/test-debian.sh root 13|testing
#   scripts/test-debian.sh source 13|testing
#   scripts/test-debian.sh build-root ARCH
#   scripts/test-debian.sh package 12|13|testing
#
# The program on the Debian releases beside this machine's, in roots made
# from Debian's archive and kept a week (scripts/lib/roots.sh). Every run
# works on a copy of a root that ends with it. What each checks is in
# docs/testing.md.
#
#   root RELEASE     makes the root that the source is built and tested in,
#                    and weston is taken from
#   source RELEASE   the source archive of the tree's tracked files as they
#                    are, uncommitted changes included, built and tested
#                    there
#   build-root ARCH  makes the root of Debian 12 that the release builds
#                    the Debian package for ARCH in (scripts/build-deb.sh)
#   package RELEASE  the release's Debian package, from the signed apt
#                    repository that the release's test
#                    (scripts/test-release.sh) keeps in
#                    build/release/, installed by apt into a
#                    minimal root of RELEASE, and its program checked there
#
# Roots need root: run as another user, it skips (tools/assert.sh), and so
# does a stage whose Debian archive cannot be read today (its Release file
# or its index), saying why. A package that a release cannot install is a
# failure.
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
source tools/assert.sh
needs_root "the program on other Debian releases"
source scripts/lib/roots.sh
source scripts/lib/setup.sh
own_mounts bash "$PWD/scripts/test-debian.sh" "$@"
source scripts/lib/build.sh
source tools/process.sh
source scripts/lib/x.sh
source scripts/lib/suite.sh

usage() {
  echo "usage: scripts/test-debian.sh root 13|testing | source 13|testing | build-root ARCH | package 12|13|testing" >&2
  exit 2
}
start=$SECONDS
tmp=$(mktemp -d)
# shellcheck disable=SC2016 # expanded when the script exits
on_exit 'umount -R "$tmp"/*/root 2>/dev/null || true; rm -rf "$tmp"'

# run_in ROOT COMMAND...: COMMAND in ROOT, as a login runs it.
run_in=(bash "$PWD/scripts/in-root.sh")

# source_tests RELEASE
source_tests() {
  local release=$1 src
  test_root "$release"
  fresh_root "$ROOT" "$tmp/$release"
  src=$tmp/newton-fractal-$(project_version)
  source_archive | tar -x -C "$tmp"
  echo "=== Debian $release: $("${run_in[@]}" "$FRESH" cat /etc/debian_version);" \
    "$("${run_in[@]}" "$FRESH" g++ --version | head -1); $("${run_in[@]}" "$FRESH" clang++ --version | head -1)"
  if [ "$release" = 13 ]; then
    echo "=== Debian $release: bash scripts/run.sh, without a display"
    "${run_in[@]}" "$FRESH" bash -c "cd '$src' && bash scripts/run.sh"
    echo "=== Debian $release: bash scripts/test.sh --quick"
    suite_test_command "Debian $release's quick loop" "${run_in[@]}" "$FRESH" bash -c "cd '$src' && bash scripts/test.sh --quick"
    # The page's SDL2 is Debian 12's; the changes must also go, unaltered
    # (no fuzz), onto the next release's.
    echo "=== Debian $release: the page's SDL2 changes, on this release's libsdl2 sources"
    "${run_in[@]}" "$FRESH" bash -c "cd '$src' && source scripts/lib/sdl.sh && sdl_source >/dev/null &&
      echo \"\${SDL_SOURCE##*/}\" && patch --dry-run --fuzz=0 -p1 -d \"\$SDL_SOURCE\" <packaging/web/sdl2/hooks.patch"
  else
    echo "=== Debian $release: g++, the whole suite"
    "${run_in[@]}" "$FRESH" bash -c "cd '$src' && source scripts/lib/build.sh && source scripts/lib/x.sh &&
      source scripts/lib/suite.sh && build build -DNEWTON_TESTS=ON -DNEWTON_WERROR=ON && start_xvfb &&
      suite_ctest build"
  fi
  echo "=== Debian $release: clang++, its unit tests"
  "${run_in[@]}" "$FRESH" bash -c "cd '$src' && source scripts/lib/build.sh &&
    build build-clang -DCMAKE_CXX_COMPILER=clang++ -DNEWTON_TESTS=ON -DNEWTON_WERROR=ON -- unit-tests &&
    build-clang/tests/unit-tests"
}

# package_of PACKAGE: the installed PACKAGE's name, version and source
# package.
package_of() {
  # shellcheck disable=SC2016 # dpkg-query's fields
  "${run_in[@]}" "$FRESH" dpkg-query -W -f='${Package} ${Version} (source ${source:Package})' "$1"
}

# wrapper FILE COMMAND...: an executable FILE that runs COMMAND with its
# arguments.
wrapper() {
  local file=$1
  shift
  printf '#!/bin/bash\nsource %q\nin_root %s "$@"\n' "$PWD/scripts/lib/roots.sh" "${*@Q}" >"$file"
  chmod +x "$file"
}

# package_tests RELEASE
package_tests() {
  local release=$1 suite=${suites[$1]} dir=$tmp/$1 deps
  deps=$(depends_key "$deb")
  debian_root "$release-deb" "$suite" --key "$deps" --then install_dependencies --made-by "debian.package.$release"
  root_or_skip
  fresh_root "$ROOT" "$dir"
  add_release_repository "$FRESH"
  if ! "${run_in[@]}" "$FRESH" bash -c "apt-get update -q ${only_release_repository[*]} &&
    apt-get install -y newton-fractal" \
    >"$dir/apt.log" 2>&1; then
    cat "$dir/apt.log"
    return 1
  fi
  echo "=== Debian $release: $("${run_in[@]}" "$FRESH" cat /etc/debian_version), installed:" \
    "$(package_of newton-fractal), on $(package_of libsdl2-2.0-0)"

  wrapper "$dir/newton-fractal" "$FRESH" /usr/bin/newton-fractal
  local weston=weston
  if [ "$release" != 12 ]; then
    # That release's weston, from its test root.
    test_root "$release"
    wrapper "$dir/weston" "$ROOT" /usr/bin/weston
    weston=$dir/weston
  fi
  # On testing, SDL 3 scales the window to a scaled Wayland output.
  local tests='WindowTest.*:NoVideoTest.*:LostXWindowTest.*' scaled=()
  [ -z "$weston" ] || tests+=':WaylandTest.*'
  if [ "$release" = testing ] && [ -n "$weston" ]; then
    tests+=':ScaledWaylandTest.*'
    scaled=(NEWTON_SCALES_TO_DISPLAY=1)
  fi
  suite_gtest "the window tests" env NEWTON_PROGRAM="$dir/newton-fractal" NEWTON_WESTON="$weston" "${scaled[@]}" \
    build/tests/window-tests --gtest_filter="$tests"

  if [ "$release" = testing ]; then
    sdl3_check "$dir/newton-fractal"
  fi
}

# sdl_loaded PID: maps, the SDL libraries that process PID has loaded;
# whether SDL 3 is among them, or the process has ended.
sdl_loaded() {
  local all
  all=$(cat "/proc/$1/maps" 2>/dev/null) || return 0
  [ -n "$all" ] || return 0
  maps=$(grep -o 'libSDL[23][^ ]*' <<<"$all" | sort -u | tr '\n' ' ') || true
  [[ $maps == *libSDL3* ]]
}

# sdl3_check PROGRAM: the SDL 2 that the program links is sdl2-compat, and
# the running program has SDL 3 loaded.
sdl3_check() {
  local program=$1 pid maps="" sdl
  sdl=$(package_of libsdl2-2.0-0)
  [[ $sdl == *"(source sdl2-compat)" ]] || fail "SDL 2 is not sdl2-compat's: $sdl"
  SDL_VIDEODRIVER=x11 "$program" &
  pid=$!
  # Until SDL 3 is loaded, or the program has ended (it maps nothing then).
  # shellcheck disable=SC2310 # a wait whose end the check below judges
  wait_until sdl_loaded "$pid" || true
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "the running program has loaded: $maps"
  [[ $maps == *libSDL2-2.0.so.0* && $maps == *libSDL3.so.0* ]] || fail "SDL 3 is not what runs the program"
}

release=${2:-}
case "${1:-}" in
  root)
    case "$release" in 13 | testing) ;; *) usage ;; esac
    setup_check roots
    test_root "$release"
    root_or_skip
    echo "=== the Debian $release root to build in: $((SECONDS - start)) s"
    ;;
  source)
    case "$release" in 13 | testing) ;; *) usage ;; esac
    setup_check roots
    # shellcheck disable=SC2310 # a question: its status is the answer
    in_clone || skip "not a git clone (an unpacked source archive?): its source archive is made from one"
    source_tests "$release"
    echo "=== Debian $release from source: $((SECONDS - start)) s"
    ;;
  build-root)
    setup_check release
    # shellcheck disable=SC2310 # a question: its status is the answer
    in_clone || skip "not a git clone (an unpacked source archive?): the package is made from one"
    bash scripts/build-deb.sh --root "${2:?usage: scripts/test-debian.sh build-root ARCH}"
    ;;
  package)
    case "$release" in 12 | 13 | testing) ;; *) usage ;; esac
    setup_check roots test
    [ -f "$kept/SHA256SUMS.asc" ] ||
      abort "no signed repository in $kept: scripts/test-release.sh makes it"
    [ -x build/tests/window-tests ] ||
      abort "this machine's build (build/) has no window tests: scripts/test.sh makes it"
    deb=$(echo "$kept"/newton-fractal_*_amd64.deb)
    start_xvfb
    package_tests "$release"
    finish
    echo "=== the Debian package on Debian $release: $((SECONDS - start)) s"
    ;;
  *) usage ;;
esac
