# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
# shellcheck shell=bash

# Sourced: other Debian releases, as roots made from Debian's archive, for
# what this machine's own Debian cannot show.

source "$(dirname "${BASH_SOURCE[0]}")/build.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/assert.sh"

# The folder that keeps the roots between runs and clones, beside the
# project's other caches.
roots_cache=$newton_cache/roots

# debian_root NAME SUITE [--key TEXT] [--then COMMAND] [--variant VARIANT]
# PACKAGE...: sets ROOT to a root of Debian's SUITE with PACKAGEs and what
# they recommend (mmdebstrap's apt variant, unless VARIANT names another:
# buildd for build-essential alone), kept in the cache folder as NAME, its package
# lists with it. COMMAND, given the new root's folder and SUITE, finishes
# it, and checks each of its steps itself, since it runs as a condition. A
# root made from other packages or another TEXT, or a week ago or earlier,
# is made again: it would lag behind the archive. One stage makes a root
# (in the test command, a fixture of the stages that use it, use_root),
# never two at once. An archive whose Release file or index cannot be read
# leaves no root (root_made) and the reason, said and kept beside it for
# use_root; a Release file past its date is said, and ignored. Any other
# failure fails, a package that cannot be installed among them, and names
# what apt could not install.
debian_root() {
  local name=$1 suite=$2 key='' then='' variant=apt
  shift 2
  while [[ ${1:-} == --* ]]; do
    case "$1" in
      --key) key=$2 ;;
      --then) then=$2 ;;
      --variant) variant=$2 ;;
    esac
    shift 2
  done
  local packages=''
  [ $# -eq 0 ] || packages=$(printf '%s,' "$@")
  ROOT=$roots_cache/$name
  mkdir -p "$roots_cache"
  local made=$ROOT/.newton-root want="$suite ${packages%,}${key:+ $key}" log=$roots_cache/$name.log
  [ "$variant" = apt ] || want+=" variant=$variant"
  if [ -f "$made" ] && [ "$(cat "$made")" = "$want" ] &&
    [ -z "$(find "$made" -mmin +$((7 * 24 * 60)))" ]; then
    return 0
  fi
  echo "making the Debian $suite root $name (mmdebstrap)" >&2
  local began=$SECONDS
  rm -rf "$ROOT" "$ROOT.new" "$ROOT.unreadable"
  # Debian's own mirror, and for a stable release its updates and
  # security archives too: mmdebstrap's choice when none is named.
  local options=(--variant="$variant" --skip=cleanup/apt/lists
    ${packages:+--include="${packages%,}"})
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
      return 0
    fi
    cat "$log" >&2
    echo "the Debian $suite root $name could not be made; what apt could not install:" >&2
    grep -E 'Depends:|unmet|not installable|no installation candidate|Unable to locate|broken packages' "$log" |
      head -20 >&2 || echo "(nothing: the log above says what failed)" >&2
    return 1
  fi
  echo "$want" >"$ROOT.new/.newton-root"
  mv "$ROOT.new" "$ROOT"
  echo "made the Debian $suite root $name in $((SECONDS - began)) s, $(du -sh "$ROOT" | cut -f1)" >&2
}

# root_made: whether debian_root made ROOT, which an archive that cannot
# be read prevents.
root_made() {
  [ -f "$ROOT/.newton-root" ]
}

# use_root NAME MAKER: sets ROOT to the root NAME, which the stage MAKER
# made; skips (tests/assert.sh) with the reason it kept when the archive
# could not be read, and fails when there is none.
use_root() {
  ROOT=$roots_cache/$1
  root_made && return 0
  [ ! -f "$ROOT.unreadable" ] || skip "$(cat "$ROOT.unreadable")"
  echo "no Debian root $1 in $roots_cache: the stage $2 makes it" >&2
  exit 1
}

# trixie_wine_root: ROOT, the Debian 13 root of Wine 10 that
# tools/trixie-wine.sh runs.
trixie_wine_root() {
  debian_root trixie-wine trixie wine wine64
}

# The project's tree, which a root sees at the same path.
roots_tree=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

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
  mkdir -p "$root$roots_tree" "$root$newton_cache" "$newton_cache"
  # shellcheck disable=SC2016 # expanded by the inner shell
  exec unshare --mount --propagation private bash -c '
    root=$1 tree=$2 cache=$3
    shift 3
    mount -t proc proc "$root/proc"
    mount --rbind /dev "$root/dev"
    mount --rbind /tmp "$root/tmp"
    mount --bind "$tree" "$root$tree"
    mount --bind "$cache" "$root$cache"
    exec chroot "$root" "$@"' in_root "$root" "$roots_tree" "$newton_cache" "$@"
}
