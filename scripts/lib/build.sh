# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
# shellcheck shell=bash

# Sourced: building the program, here and for other machines.

# The user's cache folder for what the project makes once and keeps between
# runs and clones: never inside the tree.
# shellcheck disable=SC2034 # read by the scripts that source this
newton_cache=${XDG_CACHE_HOME:-$HOME/.cache}/newton-fractal

# The project's tree, by its absolute path (a root sees it at the same
# path: scripts/lib/roots.sh).
project_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$project_dir/tools/tree.sh"

# The signed release that the release's test keeps (scripts/test-release.sh)
# for the checks on what ships, and the certificate of the throwaway
# authority that signed its Windows files.
# shellcheck disable=SC2034 # read by the scripts that source this
kept=$project_dir/build/release
# shellcheck disable=SC2034 # read by the scripts that source this
kept_authority=$kept-authority.pem

# platform_rows: the platforms besides this machine, written once in
# cmake/Platforms.cmake, as CMake reads them (cmake/ReadPlatforms.cmake),
# one a line: the name, then each field as FIELD=VALUE (a list's values
# joined by commas). Read once, where CMake is there when this is sourced
# (a fresh machine's set-up installs it first, scripts/setup.sh).
platform_rows() {
  [ -n "${platform_table:-}" ] || platform_table=$(cmake -P "$project_dir/cmake/ReadPlatforms.cmake")
  echo "$platform_table"
}
! command -v cmake >/dev/null || platform_rows >/dev/null

# platforms [FIELD VALUE]: the platforms' names, in the table's order; with
# a FIELD (DEBIAN, RELEASE, QEMU, SDL2, SETUP, STAGES or WITHOUT) and a
# VALUE, those whose FIELD is (for a list, holds) VALUE.
platforms() {
  platform_rows | awk -v field="${1:-}" -v value="${2:-}" '{
    for (i = 2; i <= NF; i++) { split($i, kv, "="); f[kv[1]] = "," kv[2] "," }
    if (field == "" || index(f[field], "," value ",")) print $1
    delete f
  }'
}

# platform_field NAME FIELD: FIELD of the platform NAME, empty where it
# gives none (a list's values a line each); fails for a name the table
# lacks.
platform_field() {
  local row
  row=$(platform_rows | awk -v name="$1" '$1 == name')
  [ -n "$row" ] || { echo "no platform $1 in cmake/Platforms.cmake" >&2; return 2; }
  awk -v field="$2" '{ for (i = 2; i <= NF; i++) { split($i, kv, "="); if (kv[1] == field) print kv[2] } }' \
    <<<"$row" | tr ',' '\n'
}

# debian_arch TRIPLET: prints Debian's architecture for a platform whose
# SDL2 comes as Debian's multiarch packages; nothing for one whose SDL2 is
# built from Debian's sources.
debian_arch() {
  local sdl
  sdl=$(platform_field "$1" SDL2)
  [ "$sdl" = built ] || platform_field "$1" DEBIAN
}

# debian_packages: the Debian architectures, beside this machine's, that
# the Debian package is built for (the platforms whose stages hold
# package), one a line.
debian_packages() {
  local name
  for name in $(platforms STAGES package); do platform_field "$name" DEBIAN; done
}

# debian_platform ARCH: the platform whose Debian architecture is ARCH,
# with the package among its stages; fails, naming them, for another.
debian_platform() {
  local name
  for name in $(platforms STAGES package); do
    [ "$(platform_field "$name" DEBIAN)" != "$1" ] || { echo "$name"; return 0; }
  done
  echo "no Debian package for ${1:-(none)}: its architectures are $(debian_packages | tr '\n' ' ')" >&2
  return 2
}

# debian_release ARCH: the Debian release that the package for ARCH is
# built in and for: its platform's RELEASE, or for this machine's
# architecture the facts' (cmake/Facts.cmake), the source package's.
debian_release() {
  local platform
  # shellcheck disable=SC2310 # a question: its status is the answer
  if platform=$(debian_platform "$1" 2>/dev/null); then
    platform_field "$platform" RELEASE
  else
    cmake -DFACT=NEWTON_DEBIAN_RELEASE -P "$project_dir/cmake/Facts.cmake"
  fi
}

# debian_packages_for RELEASE: those of debian_packages whose package is
# built for Debian RELEASE, one a line.
debian_packages_for() {
  local arch
  for arch in $(debian_packages); do
    [ "$(debian_release "$arch")" != "$1" ] || echo "$arch"
  done
}

# project_version: the one version, as CMake reads it (cmake/Facts.cmake).
project_version() {
  cmake -DFACT=NEWTON_VERSION -P "$project_dir/cmake/Facts.cmake"
}

# tree_commit: prints a commit of the tree's tracked files as they are,
# uncommitted changes included: HEAD itself when there are none, else a
# commit made for the purpose on top of it, which no branch names, and
# said. It carries HEAD's times, so that a release made of it is dated as
# HEAD is.
# The tree's own index is only read: stages that run at once each make
# theirs.
tree_commit() {
  local index tree commit status=0
  index=$(mktemp)
  cp "$(git rev-parse --git-path index)" "$index"
  GIT_INDEX_FILE=$index git add -u || status=$?
  [ "$status" -ne 0 ] || tree=$(GIT_INDEX_FILE=$index git write-tree) || status=$?
  rm -f "$index"
  [ "$status" -eq 0 ] || return "$status"
  if [ "$tree" = "$(git rev-parse 'HEAD^{tree}')" ]; then
    git rev-parse HEAD
    return
  fi
  commit=$(GIT_AUTHOR_NAME=newton-fractal GIT_AUTHOR_EMAIL=none GIT_COMMITTER_NAME=newton-fractal \
    GIT_COMMITTER_EMAIL=none GIT_AUTHOR_DATE="$(git log -1 --format=%ad --date=raw)" \
    GIT_COMMITTER_DATE="$(git log -1 --format=%cd --date=raw)" \
    git commit-tree "$tree" -p HEAD -m "HEAD with the tree's uncommitted changes")
  echo "the tree's uncommitted changes are taken too, as commit $commit on top of HEAD:" \
    "$(git diff --shortstat HEAD "$commit")" >&2
  echo "$commit"
}

# clone_tree DIR: a clone of the tree in DIR with its tracked files as they
# are (tree_commit) checked out.
clone_tree() {
  local commit
  commit=$(tree_commit)
  git clone -q . "$1"
  git -C "$1" checkout -q --detach "$commit"
}

# control_field FILE FIELD: FIELD as FILE, in Debian's control format,
# writes it: its first line and the lines that continue it.
control_field() {
  awk -v field="$2:" 'on && /^[ \t]/ { print; next } { on = 0 }
    !seen && index($0, field) == 1 { print; on = 1; seen = 1 }' "$1"
}

# source_archive: the source archive of the tree's tracked files as they
# are (tree_commit) as a tar stream, in newton-fractal-VERSION/.
source_archive() {
  git archive --format=tar --prefix="newton-fractal-$(project_version)/" "$(tree_commit)"
}

# job_count: how many jobs a build or a test run may start at once: the
# processors that CTest gave the stage it runs in (NEWTON_JOBS), never
# more than the machine has (CTest runs a stage that declares more alone),
# or else the machine's.
job_count() {
  local cores
  cores=$(nproc)
  echo $((${NEWTON_JOBS:-$cores} < cores ? ${NEWTON_JOBS:-$cores} : cores))
}

# build DIR [OPTION...] [-- TARGET...]: an optimised build in DIR, with
# the CMake options given (which may ask for another build type), of the
# targets given or of everything.
build() {
  local dir=$1 options=() targets=()
  shift
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    options+=("$1")
    shift
  done
  [ $# -eq 0 ] || { shift; targets=("$@"); }
  # Each object compiled once for every clone: ccache, where the set-up
  # installed it (scripts/setup.sh test), keeps it in the user's cache
  # folder, the tree's folder, which the build's flags name, left out of
  # what it compares. A release compiles everything itself
  # (CCACHE_DISABLE, scripts/release.sh).
  # GoogleTest's header is then compiled with each test source, not
  # precompiled once: a precompiled header names the folder it was made in,
  # and the sources that took it would be compiled again in every clone.
  ! command -v ccache >/dev/null ||
    options+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
      -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON)
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release "${options[@]}" >/dev/null
  CCACHE_DIR=$newton_cache/ccache CCACHE_BASEDIR=$PWD \
    cmake --build "$dir" -j"$(job_count)" ${targets[@]+--target "${targets[@]}"}
}

# cross_build TRIPLET OPTION...: build, warnings as errors, in
# build-TRIPLET with cmake/toolchains/TRIPLET.cmake and the CMake options
# given.
cross_build() {
  local triplet=$1
  shift
  build "build-$triplet" -DCMAKE_TOOLCHAIN_FILE="cmake/toolchains/$triplet.cmake" -DNEWTON_WERROR=ON "$@"
}
