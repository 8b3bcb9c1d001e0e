# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
# shellcheck shell=bash

# Sourced: other Debian releases, as roots made from Debian's archive, for
# what this machine's own Debian cannot show.

# The folder that keeps the roots between runs and clones.
roots_cache=${XDG_CACHE_HOME:-$HOME/.cache}/newton-fractal/roots

# debian_root NAME SUITE PACKAGE...: sets ROOT to a root of Debian's SUITE
# with PACKAGEs and what they recommend (mmdebstrap's apt variant), kept in
# the cache folder as NAME. A root made from other packages, or a week ago
# or earlier, is made again: it would lag behind the archive. Stages that
# want the same root at once make it once.
debian_root() {
  local name=$1 suite=$2
  shift 2
  local packages
  packages=$(printf '%s,' "$@")
  ROOT=$roots_cache/$name
  mkdir -p "$roots_cache"
  (
    flock 9
    local made=$ROOT/.newton-root want="$suite ${packages%,}"
    if [ -f "$made" ] && [ "$(cat "$made")" = "$want" ] &&
      [ -z "$(find "$made" -mmin +$((7 * 24 * 60)))" ]; then
      exit 0
    fi
    echo "making the Debian $suite root $name (mmdebstrap)" >&2
    rm -rf "$ROOT" "$ROOT.new"
    # Debian's own mirror, and for a stable release its updates and
    # security archives too: mmdebstrap's choice when none is named.
    mmdebstrap --quiet --variant=apt --include="${packages%,}" "$suite" "$ROOT.new"
    echo "$want" >"$ROOT.new/.newton-root"
    mv "$ROOT.new" "$ROOT"
  ) 9>"$roots_cache/$name.lock"
}

# The project's tree, which a root sees at the same path.
roots_tree=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# in_root ROOT COMMAND...: becomes COMMAND in ROOT, as root, with this
# machine's /proc, /dev and /tmp (its X server's socket among it), and the
# project's tree at the same path, so that paths here are paths there. The
# mounts are the command's own: they end with it. The calling shell is
# replaced, so that COMMAND has its process: a signal to it reaches
# COMMAND, not a shell around it.
in_root() {
  local root=$1
  shift
  mkdir -p "$root$roots_tree"
  # shellcheck disable=SC2016 # expanded by the inner shell
  exec unshare --mount --propagation private bash -c '
    root=$1 tree=$2
    shift 2
    mount -t proc proc "$root/proc"
    mount --rbind /dev "$root/dev"
    mount --rbind /tmp "$root/tmp"
    mount --bind "$tree" "$root$tree"
    exec chroot "$root" "$@"' in_root "$root" "$roots_tree" "$@"
}
