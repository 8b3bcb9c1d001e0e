# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
# shellcheck shell=bash

# Sourced: other Debian releases, as roots made from Debian's archive, for
# what this machine's own Debian cannot show.

source "$(dirname "${BASH_SOURCE[0]}")/build.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/assert.sh"

# The folder that keeps the roots between runs and clones, beside the
# project's other caches.
roots_cache=$newton_cache/roots

# debian_root NAME SUITE --made-by STAGE [--key TEXT] [--then COMMAND]
# [--variant VARIANT] [--arch "ARCH..."] PACKAGE...: sets ROOT to a root
# of Debian's SUITE with PACKAGEs and what they recommend (mmdebstrap's apt
# variant, unless VARIANT names another: buildd for build-essential
# alone), kept in the cache folder as NAME and the digest of what it is
# made from (SUITE, VARIANT, PACKAGEs, TEXT), its package lists with it.
# COMMAND, given the new root's folder and SUITE, finishes it, and checks
# each of its steps itself, since it runs as a condition. With --arch, the
# root is to take those other architectures' packages too (multiarch): it
# has only the suites whose Release file lists every one of them, since a
# suite that carries this machine's architecture alone (Debian 12's
# security archive, since its long-term support, has no s390x) gives this
# machine's libraries newer versions than the other's, and apt installs a
# Multi-Arch: same package for two architectures only at one version. A
# root made a week ago or earlier is made again: it would lag behind the
# archive. Clones of other versions of the tree each have the roots they
# were made for, and none removes another's while it runs; a root of NAME
# unused for a day goes when another is made. An archive whose Release
# file or index cannot be read leaves no root (root_made) and the reason,
# said and kept beside it; a Release file past its date is said, and
# ignored. Any other failure fails, a package that cannot be installed
# among them, and names what apt could not install.
#
# A root has one maker at a time. In the test command, that is the stage
# STAGE (tests/stages/), a fixture of every other stage that uses it: in
# those (NEWTON_STAGE names the stage), the root is not made but taken as
# STAGE made it, and a missing one skips (tools/assert.sh) with the reason
# kept when the archive could not be read, and fails when there is none.
debian_root() {
  local name=$1 suite=$2 key='' then='' variant=apt maker='' archs=''
  shift 2
  while [[ ${1:-} == --* ]]; do
    case "$1" in
      --key) key=$2 ;;
      --then) then=$2 ;;
      --variant) variant=$2 ;;
      --made-by) maker=$2 ;;
      --arch) archs=$2 ;;
    esac
    shift 2
  done
  [ -n "$maker" ] || { echo "debian_root $name: no --made-by" >&2; exit 2; }
  local packages=''
  [ $# -eq 0 ] || packages=$(printf '%s,' "$@")
  local want="$suite ${packages%,}${key:+ $key}"
  [ "$variant" = apt ] || want+=" variant=$variant"
  [ -z "$archs" ] || want+=" arch=$archs"
  ROOT=$roots_cache/$name-$(sha256sum <<<"$want" | cut -c1-16)
  mkdir -p "$roots_cache"
  local made=$ROOT/.newton-root log=$ROOT.log
  if [ -n "${NEWTON_STAGE:-}" ] && [ "$NEWTON_STAGE" != "$maker" ]; then
    if [ -f "$made" ]; then
      touch "$ROOT.used"
      return 0
    fi
    [ ! -f "$ROOT.unreadable" ] || skip "$(cat "$ROOT.unreadable")"
    echo "no Debian $suite root $name in $roots_cache: the stage $maker makes it" >&2
    exit 1
  fi
  (
    if [ -f "$made" ] && [ -z "$(find "$made" -mmin +$((7 * 24 * 60)))" ]; then
      touch "$ROOT.used"
      exit 0
    fi
    echo "making the Debian $suite root $name (mmdebstrap)" >&2
    local began=$SECONDS old
    rm -rf "$ROOT" "$ROOT.new" "$ROOT.unreadable"
    for old in "$roots_cache/$name"-*.used; do
      [ -n "$(find "$old" -mmin +$((24 * 60)) 2>/dev/null)" ] || continue
      old=${old%.used}
      [ "$old" = "$ROOT" ] || rm -rf "$old" "$old".*
    done
    # Debian's own mirror, and for a stable release its updates and
    # security archives too: mmdebstrap's choice when none is named.
    local options=(--variant="$variant" --skip=cleanup/apt/lists
      ${packages:+--include="${packages%,}"})
    # shellcheck disable=SC2016 # expanded by the hook's shell
    [ -z "$archs" ] || options+=(--setup-hook='APT_CONFIG=$MMDEBSTRAP_APT_CONFIG apt-get update -q >&2 &&
      for release in "$1"/var/lib/apt/lists/*_InRelease; do
        suite=${release##*_dists_} && suite=${suite%_InRelease}
        for arch in '"$archs"'; do
          grep -Eq "^Architectures:.* $arch( |\$)" "$release" && continue
          echo "$suite has no $arch: the root goes without it" >&2
          sed -i "/ $suite /d" "$1/etc/apt/sources.list"
        done
      done')
    local status=0
    mmdebstrap "${options[@]}" "$suite" "$ROOT.new" 2>"$log" || status=$?
    if [ "$status" -ne 0 ] && grep -q 'is expired' "$log"; then
      echo "Debian $suite's Release file is past its Valid-Until date" \
        "($(grep -o 'invalid since [^)]*' "$log" | head -1)): this root's apt ignores that date" >&2
      rm -rf "$ROOT.new"
      status=0
      mmdebstrap "${options[@]}" --aptopt='Acquire::Check-Valid-Until "false"' \
        "$suite" "$ROOT.new" 2>"$log" || status=$?
    fi
    if [ "$status" -eq 0 ]; then
      # This machine's own certificate authorities, as its resolv.conf:
      # what reaches the network here, through its proxy too, reaches it
      # there. The root's ca-certificates takes them in, now or when it is
      # installed.
      mkdir -p "$ROOT.new/usr/local/share/ca-certificates"
      cp -a /usr/local/share/ca-certificates/. "$ROOT.new/usr/local/share/ca-certificates/"
      [ ! -x "$ROOT.new/usr/sbin/update-ca-certificates" ] ||
        chroot "$ROOT.new" update-ca-certificates >>"$log" 2>&1 || status=$?
    fi
    if [ "$status" -eq 0 ] && [ -n "$then" ]; then
      # shellcheck disable=SC2310 # a hook: its status is tested
      "$then" "$ROOT.new" "$suite" >>"$log" 2>&1 || status=$?
    fi
    if [ "$status" -ne 0 ]; then
      rm -rf "$ROOT.new"
      local unreadable
      unreadable=$(grep -E '^(E|W|Err):' "$log" |
        grep -E 'dists/|InRelease|Release file|index files|Hash Sum mismatch|NO_PUBKEY|not signed' | head -5 || true)
      if [ -n "$unreadable" ]; then
        printf '%s\n' "Debian $suite's archive cannot be read, so there is no root $name: $unreadable" |
          tee "$ROOT.unreadable" >&2
        exit 0
      fi
      cat "$log" >&2
      echo "the Debian $suite root $name could not be made; what apt could not install:" >&2
      grep -E 'Depends:|unmet|not installable|no installation candidate|Unable to locate|broken packages' "$log" |
        head -20 >&2 || echo "(nothing: the log above says what failed)" >&2
      exit 1
    fi
    echo "$want" >"$ROOT.new/.newton-root"
    mv "$ROOT.new" "$ROOT"
    touch "$ROOT.used"
    echo "made the Debian $suite root $name in $((SECONDS - began)) s, $(du -sh "$ROOT" | cut -f1)" >&2
  )
}

# root_made: whether debian_root made ROOT, which an archive that cannot
# be read prevents.
root_made() {
  [ -f "$ROOT/.newton-root" ]
}

# root_or_skip: after debian_root, skips (tools/assert.sh: exits 77) with
# the reason it kept when the archive could not be read.
root_or_skip() {
  root_made || skip "$(cat "$ROOT.unreadable")"
}

# The releases, by the names the docs give them, and their suites.
declare -gA suites=([12]=bookworm [13]=trixie [testing]=testing)

# setup_test_root ROOT SUITE: what the project's tests need, installed by
# its own set-up script as a newcomer's first run does.
setup_test_root() {
  bash "$project_dir/scripts/in-root.sh" "$1" bash "$project_dir/scripts/setup.sh" test
}

# test_root RELEASE: ROOT, the root of RELEASE (13 or testing) for building
# and testing, with the project's tools (lintian among them), one for each
# version of the set-up script.
test_root() {
  debian_root "$1-test" "${suites[$1]}" --key "$(cat "$project_dir"/scripts/setup.sh \
    "$project_dir"/scripts/lib/setup.sh "$project_dir"/cmake/Platforms.cmake | sha256sum)" \
    --then setup_test_root --made-by "debian.root.$1"
}

# trixie_wine_root: ROOT, the Debian 13 root of Wine 10 that
# tools/trixie-wine.sh runs.
trixie_wine_root() {
  debian_root trixie-wine trixie --made-by windows.wine-root wine wine64
}

# minimal_root: ROOT, a root of Debian 12 as mmdebstrap makes it by
# default, for what Debian's tools check in one.
minimal_root() {
  debian_root 12-minimal bookworm --made-by debian.root.12-minimal
}

# multiarch_root RELEASE: ROOT, a minimal root of Debian RELEASE that takes
# the packages of every other architecture whose Debian package is built
# for it (debian_packages_for), with what the release's package for each
# of them brings already there (install_dependencies), made again when
# what they depend on changes.
multiarch_root() {
  local release=$1 arch debs=()
  mapfile -t multiarch_archs < <(debian_packages_for "$release")
  for arch in "${multiarch_archs[@]}"; do
    debs+=("$(echo "$kept"/newton-fractal_*_"$arch".deb)")
    [ -f "${debs[-1]}" ] || abort "no newton-fractal:$arch in $kept: scripts/test-release.sh makes it"
  done
  debian_root "$release-multiarch" "${suites[$release]}" --arch "${multiarch_archs[*]}" \
    --key "$(depends_key "${debs[@]}")" --then install_other_dependencies --made-by "debian.root.$release-multiarch"
}

# depends_key DEB...: a digest of what the packages DEB bring (their
# Pre-Depends, Depends, Recommends and Suggests), which the roots that
# install_dependencies fills are made again for when it changes.
depends_key() {
  local deb deps=''
  for deb in "$@"; do
    deps+=$(dpkg-deb --field "$deb" Pre-Depends Depends Recommends Suggests)
  done
  sha256sum <<<"$deps"
}

# install_dependencies ROOT SUITE [ARCH...]: what the release's package
# brings (for each ARCH, else for this machine's), installed by apt with
# its defaults (recommended packages too) from the release's repository;
# then the package alone is removed, for each run to install it afresh
# from that repository alone (only_release_repository). A dependency that
# the release cannot give is the package's fault, on testing too.
install_dependencies() {
  local root=$1 packages=(newton-fractal) package
  shift 2
  [ $# -eq 0 ] || packages=("${@/#/newton-fractal:}")
  # shellcheck disable=SC2310 # a hook of debian_root's: each step's status is tested
  add_release_repository "$root" || return 1
  for package in "${packages[@]}"; do
    [[ $package != *:* ]] || bash "$project_dir/scripts/in-root.sh" "$root" dpkg --add-architecture "${package#*:}" ||
      return 1
    bash "$project_dir/scripts/in-root.sh" "$root" bash -c "apt-get update -q &&
      DEBIAN_FRONTEND=noninteractive apt-get install -y $package && apt-get purge -y $package" || return 1
  done
}

# install_other_dependencies ROOT SUITE: install_dependencies for the
# architectures of the multiarch root that multiarch_root makes.
install_other_dependencies() {
  install_dependencies "$1" "$2" "${multiarch_archs[@]}"
}

# shellcheck disable=SC2034 # read by the scripts that source this
# apt's options that read the release's repository alone: after
# install_dependencies, nothing else is needed from an archive.
only_release_repository=(-o Dir::Etc::SourceList=/etc/apt/sources.list.d/newton-fractal.list
  -o Dir::Etc::SourceParts=- -o APT::Get::List-Cleanup=false)

# add_release_repository ROOT [TYPE...]: the release's signed repository
# in ROOT's apt sources, as docs/releases.md tells a user to add it, for
# its packages (deb) or the TYPEs given (deb deb-src: its source too).
add_release_repository() {
  local root=$1 type
  shift
  install -m 644 "$kept/newton-fractal-archive-keyring.gpg" "$root/usr/share/keyrings/" || return
  for type in "${@:-deb}"; do
    echo "$type [signed-by=/usr/share/keyrings/newton-fractal-archive-keyring.gpg] file:$kept/apt stable main"
  done >"$root/etc/apt/sources.list.d/newton-fractal.list"
}

# own_mounts COMMAND...: runs the calling script again in a mount namespace
# of its own, so that the copies that fresh_root mounts end with it.
# Called first, with the script's own arguments.
own_mounts() {
  [ -n "${NEWTON_OWN_MOUNTS:-}" ] ||
    NEWTON_OWN_MOUNTS=1 exec unshare --mount --propagation private "$@"
}

# fresh_root ROOT DIR: sets FRESH to a copy of ROOT for this run alone, an
# overlay whose changes go to DIR and end with it: every run starts from
# the root as it was made.
fresh_root() {
  local root=$1 dir=$2
  mkdir -p "$dir"/{changes,work,root}
  mount -t overlay overlay -o "lowerdir=$root,upperdir=$dir/changes,workdir=$dir/work" "$dir/root"
  # shellcheck disable=SC2034 # read by the scripts that source this
  FRESH=$dir/root
}

# in_root ROOT COMMAND...: becomes COMMAND in ROOT, as root, with this
# machine's /proc, /dev and /tmp (its X server's socket among it), the
# project's tree and its caches (the clang-tidy passes, npm's downloads)
# at the same paths, so that paths here are paths there. The mounts are the
# command's own: they end with it. The calling shell is replaced, so that
# COMMAND has its process: a signal to it reaches COMMAND, not a shell
# around it.
in_root() {
  local root=$1
  shift
  mkdir -p "$root$project_dir" "$root$newton_cache" "$newton_cache"
  # shellcheck disable=SC2016 # expanded by the inner shell
  exec unshare --mount --propagation private bash -c '
    root=$1 tree=$2 cache=$3
    shift 3
    mount -t proc proc "$root/proc"
    mount --rbind /dev "$root/dev"
    mount --rbind /tmp "$root/tmp"
    mount --bind "$tree" "$root$tree"
    mount --bind "$cache" "$root$cache"
    exec chroot "$root" "$@"' in_root "$root" "$project_dir" "$newton_cache" "$@"
}
