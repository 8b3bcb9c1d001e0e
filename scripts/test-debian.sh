#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
#
#   scripts/test-debian.sh source 13|testing
#   scripts/test-debian.sh packages
#   scripts/test-debian.sh roots
#
# The program on the Debian releases beside this machine's: Debian 12,
# Debian 13 and Debian testing, each in roots made from Debian's archive
# and kept a week (scripts/lib/roots.sh). Every run works on a copy of a
# root that ends with it. Needs root, as roots do.
#
# source RELEASE: the source archive of HEAD in a root of RELEASE that
# holds what `scripts/setup.sh test` installed there when it was made.
# On Debian 13, the README's two commands as a newcomer runs them: the run
# command (no display: it saves the picture, which must be exact), then
# the quick test loop (g++, warnings as errors, the whole suite, and the
# tree's checks). On testing, a g++ build with warnings as errors and the
# whole suite. On both, a clang++ build with warnings as errors and its
# unit tests, which hold the whole picture's digest.
#
# packages: the Debian package of the release that scripts/test-release.sh
# made and checked (build/release/, made first when missing), installed
# with apt from the release's signed repository into a minimal root of
# each release, which holds nothing but what the package's dependencies
# brought. The installed program must show the exact picture on this
# machine's X server (Xvfb) and in that release's weston, show it again
# after its window is hidden and shown, end with status 0 when closed,
# finished or while drawing, and fail with its one line and status 1 when
# video cannot start. On testing, the SDL it runs on must be SDL 3 through
# sdl2-compat.
#
# roots: only makes the roots that the source stages build in, where they
# are missing or a week old; the test command starts it beside its first
# stages, since making a root is mostly downloading and unpacking.
#
# Roots need root: run as another user, it says so and checks nothing.
# Debian testing's archive may be unusable for a day: then the stage says
# so and goes on, and fails only on the program's own faults.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" -ne 0 ]; then
  echo "test-debian.sh: skipped: roots need root; run the test command as root, as CI does," \
    "to check the program on other Debian releases"
  exit 0
fi
source scripts/lib/roots.sh
own_mounts bash "$PWD/scripts/test-debian.sh" "$@"
source scripts/lib/build.sh
source scripts/lib/process.sh
source scripts/lib/x.sh

# The releases, by the names the docs give them, and their suites.
declare -A suites=([12]=bookworm [13]=trixie [testing]=testing)

usage() {
  echo "usage: scripts/test-debian.sh source 13|testing | packages | roots" >&2
  exit 2
}
start=$SECONDS
tmp=$(mktemp -d)
# shellcheck disable=SC2016 # expanded when the script exits
on_exit 'umount -R "$tmp"/*/root 2>/dev/null || true; rm -rf "$tmp"'

# The environment of a command in a root: a login's, nothing of this
# script's but the cache folder, which the root shares, and how this
# machine reaches the network.
root_env=(env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
  LANG=C.UTF-8 XDG_CACHE_HOME="$(dirname "$newton_cache")" npm_config_cache="$newton_cache/npm")
for variable in NODE_EXTRA_CA_CERTS http_proxy https_proxy no_proxy HTTP_PROXY HTTPS_PROXY NO_PROXY; do
  [ -z "${!variable:-}" ] || root_env+=("$variable=${!variable}")
done

# run_in ROOT COMMAND...: COMMAND in ROOT, as a login runs it.
run_in() {
  local root=$1
  shift
  (in_root "$root" "${root_env[@]}" "$@")
}

# setup_test_root ROOT SUITE: what the project's tests need, installed by
# its own set-up script as a newcomer's first run does.
setup_test_root() {
  run_in "$1" bash "$PWD/scripts/setup.sh" test && return 0
  [ "$2" != testing ] || return "$roots_unusable"
  return 1
}

# test_root RELEASE: ROOT, the root of RELEASE for building and testing,
# made again when the set-up script changes.
test_root() {
  debian_root "$1-test" "${suites[$1]}" --key "$(sha256sum <scripts/setup.sh)" --then setup_test_root
}

# source_tests RELEASE
source_tests() {
  local release=$1 src status=0
  test_root "$release" || status=$?
  if [ "$status" -eq "$roots_unusable" ]; then
    echo "=== Debian $release: not tested today (its archive, above)"
    return 0
  fi
  [ "$status" -eq 0 ]
  fresh_root "$ROOT" "$tmp/$release"
  src=$tmp/newton-fractal-$(project_version)
  source_archive | tar -x -C "$tmp"
  echo "=== Debian $release: $(run_in "$FRESH" cat /etc/debian_version);" \
    "$(run_in "$FRESH" g++ --version | head -1); $(run_in "$FRESH" clang++ --version | head -1)"
  if [ "$release" = 13 ]; then
    echo "=== Debian $release: bash scripts/run.sh, without a display"
    run_in "$FRESH" bash -c "cd '$src' && bash scripts/run.sh"
    echo "=== Debian $release: bash scripts/test.sh --quick"
    run_in "$FRESH" bash -c "cd '$src' && bash scripts/test.sh --quick"
  else
    echo "=== Debian $release: g++, the whole suite"
    run_in "$FRESH" bash -c "cd '$src' && source scripts/lib/build.sh && source scripts/lib/x.sh &&
      build build -DNEWTON_TESTS=ON -DNEWTON_WERROR=ON && start_xvfb &&
      ctest --test-dir build --output-on-failure -j$(nproc)"
  fi
  echo "=== Debian $release: clang++, its unit tests"
  run_in "$FRESH" bash -c "cd '$src' && source scripts/lib/build.sh &&
    build build-clang -DCMAKE_CXX_COMPILER=clang++ -DNEWTON_TESTS=ON -DNEWTON_WERROR=ON -- unit-tests &&
    build-clang/tests/unit-tests"
}

# The release that scripts/test-release.sh checked, kept for this.
kept=$PWD/build/release

# add_release_repository ROOT: the release's signed repository in ROOT's
# apt sources, as docs/releases.md tells a user to add it.
add_release_repository() {
  install -m 644 "$kept/newton-fractal-archive-keyring.gpg" "$1/usr/share/keyrings/"
  echo "deb [signed-by=/usr/share/keyrings/newton-fractal-archive-keyring.gpg] file:$kept/apt stable main" \
    >"$1/etc/apt/sources.list.d/newton-fractal.list"
}

# install_dependencies ROOT SUITE: what the package brings, installed by
# apt with its defaults (recommended packages too) from the release's
# repository; then the package alone is removed, for each run to install
# it afresh. On testing, a dependency that the archive lacks is the
# package's fault; one that it cannot install today is the archive's.
install_dependencies() {
  local root=$1 suite=$2 name
  add_release_repository "$root"
  if run_in "$root" bash -c 'apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y newton-fractal &&
    apt-get purge -y newton-fractal'; then
    return 0
  fi
  [ "$suite" = testing ] || return 1
  for name in $(dpkg-deb --field "$deb" Depends | tr ',' '\n' | sed 's/[ (].*//; s/^ *//'); do
    run_in "$root" apt-cache show "$name" >/dev/null 2>&1 ||
      { echo "Debian $suite has no package $name, which the package depends on"; return 1; }
  done
  return "$roots_unusable"
}

# package_of PACKAGE: the installed PACKAGE's name, version and source
# package.
package_of() {
  # shellcheck disable=SC2016 # dpkg-query's fields
  run_in "$FRESH" dpkg-query -W -f='${Package} ${Version} (source ${source:Package})' "$1"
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
  local release=$1 suite=${suites[$1]} status=0 dir=$tmp/$1 deps
  deps=$(dpkg-deb --field "$deb" Pre-Depends Depends Recommends Suggests | sha256sum)
  debian_root "$release-deb" "$suite" --key "$deps" --then install_dependencies || status=$?
  if [ "$status" -eq "$roots_unusable" ]; then
    echo "=== Debian $release: the package is not tested today (its archive, above)"
    return 0
  fi
  [ "$status" -eq 0 ]
  fresh_root "$ROOT" "$dir"
  add_release_repository "$FRESH"
  local only_ours=(-o Dir::Etc::SourceList=/etc/apt/sources.list.d/newton-fractal.list
    -o Dir::Etc::SourceParts=- -o APT::Get::List-Cleanup=false)
  if ! run_in "$FRESH" bash -c "apt-get update -q ${only_ours[*]} && apt-get install -y newton-fractal" \
    >"$dir/apt.log" 2>&1; then
    cat "$dir/apt.log"
    return 1
  fi
  echo "=== Debian $release: $(run_in "$FRESH" cat /etc/debian_version), installed:" \
    "$(package_of newton-fractal), on $(package_of libsdl2-2.0-0)"

  wrapper "$dir/newton-fractal" "$FRESH" /usr/bin/newton-fractal
  local weston=weston
  if [ "$release" != 12 ]; then
    # That release's weston, from its test root, which the source stage
    # made.
    status=0
    test_root "$release" || status=$?
    if [ "$status" -eq 0 ]; then
      wrapper "$dir/weston" "$ROOT" /usr/bin/weston
      weston=$dir/weston
    else
      weston=
      echo "=== Debian $release: no weston of its own today (its archive, above): not on Wayland"
    fi
  fi
  NEWTON_PROGRAM=$dir/newton-fractal NEWTON_WESTON=$weston build/tests/window-tests \
    --gtest_filter="WindowTest.*:NoVideoTest.*${weston:+:WaylandTest.*}"

  if [ "$release" = testing ]; then
    sdl3_check "$dir/newton-fractal"
  fi
}

# sdl3_check PROGRAM: the SDL 2 that the program links is sdl2-compat, and
# the running program has SDL 3 loaded.
sdl3_check() {
  local program=$1 pid maps=
  [[ $(package_of libsdl2-2.0-0) == *"(source sdl2-compat)" ]] || fail "SDL 2 is not sdl2-compat's"
  SDL_VIDEODRIVER=x11 "$program" &
  pid=$!
  for _ in $(seq 300); do
    maps=$(grep -o 'libSDL[23][^ ]*' "/proc/$pid/maps" 2>/dev/null | sort -u | tr '\n' ' ') || true
    [[ $maps != *libSDL3* ]] || break
    sleep 0.1
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "the running program has loaded: $maps"
  [[ $maps == *libSDL2-2.0.so.0* && $maps == *libSDL3.so.0* ]] || fail "SDL 3 is not what runs the program"
}

case "${1:-}" in
  source)
    case "${2:-}" in 13 | testing) ;; *) usage ;; esac
    bash scripts/setup.sh roots
    source_tests "$2"
    echo "=== Debian $2 from source: $((SECONDS - start)) s"
    ;;
  packages)
    bash scripts/setup.sh roots test
    source tests/assert.sh
    if [ ! -f "$kept/SHA256SUMS.asc" ] ||
      [ "$(cat "$kept/commit" 2>/dev/null)" != "$(git rev-parse HEAD)" ]; then
      bash scripts/test-release.sh
    fi
    deb=$(echo "$kept"/newton-fractal_*_amd64.deb)
    [ -x build/tests/window-tests ] || build build -DNEWTON_TESTS=ON -- window-tests
    start_xvfb
    for r in 12 13 testing; do
      package_tests "$r"
    done
    finish
    echo "=== the Debian package on Debian 12, 13 and testing: $((SECONDS - start)) s"
    ;;
  roots)
    bash scripts/setup.sh roots
    # An archive at fault is said as the root is made, and again by the
    # stage that needs the root.
    pids=()
    for r in 13 testing; do
      test_root "$r" &
      pids+=($!)
    done
    for pid in "${pids[@]}"; do
      status=0
      wait "$pid" || status=$?
      [ "$status" -eq 0 ] || [ "$status" -eq "$roots_unusable" ] || exit "$status"
    done
    echo "=== the Debian roots to build in: $((SECONDS - start)) s"
    ;;
  *) usage ;;
esac
