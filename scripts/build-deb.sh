#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
#
#   scripts/build-deb.sh OUT [ARCH]
#   scripts/build-deb.sh --root [ARCH]
#
# The Debian source package of the checked-out commit, and its binary
# packages built from it as Debian's build daemons build theirs, all in
# OUT: the upstream tarball (the source archive), the .debian.tar.xz and
# .dsc, the program's .deb and its -dbgsym, the .buildinfo and the
# .changes over them all. With ARCH, another Debian architecture than this
# machine's, the binary packages for ARCH alone, from the source package
# in OUT (which the build without ARCH makes), cross-built as Debian
# cross-builds (dpkg-buildpackage -a ARCH, Debian's cross toolchain,
# multiarch Build-Depends, the cross and nocheck profiles: its tests do
# not run here), with their .buildinfo and .changes.
#
# The source package takes build/debian/ of a configure of the source
# archive as its debian/ (packaging/debian/, with the project's facts).
# It is built in a root of Debian 12, the Debian of cmake/Facts.cmake (or
# of the release that cmake/Platforms.cmake gives ARCH, whose package is
# then a binary-only build of the source package, versioned for it) that holds
# build-essential and the Build-Depends the package declares, nothing else (scripts/lib/roots.sh,
# made again when they change), at a path of its own, without a network,
# by dpkg-buildpackage: a Build-Depends left out fails the build. With
# --root, that root alone is made (in the test command, by its stage,
# before the stages that build in it), and nothing is built.
# dpkg-buildflags gives the flags; the tests that need no display run
# (DEB_BUILD_OPTIONS=nocheck, given here, leaves them out).
#
# Roots need root.
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
out=${1:?usage: scripts/build-deb.sh OUT [ARCH] | --root [ARCH]}
arch=${2:-$(dpkg --print-architecture)}
if [ "$(id -u)" -ne 0 ]; then
  echo "build-deb.sh: the Debian package is built in a root of Debian 12, which needs root" >&2
  exit 1
fi
source scripts/lib/roots.sh
[ "$out" = --root ] || out=$(mkdir -p "$out" && cd "$out" && pwd)
own_mounts bash "$PWD/scripts/build-deb.sh" "$out" "$arch"
source tools/process.sh

tmp=$(mktemp -d)
# shellcheck disable=SC2016 # expanded when the script exits
on_exit 'umount -R "$tmp/build/root" 2>/dev/null || true; rm -rf "$tmp"'
version=$(project_version)
src=$tmp/newton-fractal-$version

# The source: the source archive as the upstream tarball, and debian/;
# for another architecture, the source package that the build for this
# one made in OUT, as Debian's build daemons take the uploaded one.
source_package=()
if [ "$out" != --root ] && [ "$arch" != "$(dpkg --print-architecture)" ]; then
  dsc=$(echo "$out/newton-fractal_$version"-*.dsc) debian_tar=$(echo "$out/newton-fractal_$version"-*.debian.tar.xz)
  source_package=("$dsc" "$out/newton-fractal_$version.orig.tar.gz" "$debian_tar")
  for file in "${source_package[@]}"; do
    [ -f "$file" ] || {
      echo "build-deb.sh: no source package $file: scripts/build-deb.sh $out makes it first" >&2
      exit 1
    }
  done
  mkdir -p "$src"
  tar -xJf "$debian_tar" -C "$src" debian/control
else
  source_archive | gzip -9n >"$tmp/newton-fractal_$version.orig.tar.gz"
  tar -xzf "$tmp/newton-fractal_$version.orig.tar.gz" -C "$tmp"
  cmake -S "$src" -B "$tmp/configure" -DNEWTON_TESTS=OFF >/dev/null
  cp -a "$tmp/configure/debian" "$src/debian"
fi
build_depends=$(control_field "$src/debian/control" Build-Depends)

# install_build_depends ROOT: the Build-Depends, from the package's own
# control file, without what they only recommend; for another
# architecture, its cross toolchain and its multiarch Build-Depends.
cross=()
[ "$arch" = "$(dpkg --print-architecture)" ] || cross=(-a "$arch" "-Pcross,nocheck")
install_build_depends() {
  local toolchain="" add=""
  if [ ${#cross[@]} -gt 0 ]; then
    add="dpkg --add-architecture $arch &&"
    toolchain=crossbuild-essential-$arch
  fi
  mkdir -p "$1/build-depends/debian" &&
    cp "$src/debian/control" "$1/build-depends/debian/" &&
    bash scripts/in-root.sh "$1" bash -c "$add apt-get update -q &&
      DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $toolchain &&
      DEBIAN_FRONTEND=noninteractive apt-get build-dep -y --no-install-recommends ${cross[*]} /build-depends &&
      rm -rf /build-depends && apt-get clean"
}
release=$(debian_release "$arch")
name=$release-build multiarch=()
[ ${#cross[@]} -eq 0 ] || { name=$release-build-$arch; multiarch=(--arch "$arch"); }
debian_root "$name" "${suites[$release]}" --variant buildd --key "$build_depends" "${multiarch[@]}" \
  --then install_build_depends --made-by "debian.root.build.$arch"
if [ "$out" = --root ]; then
  root_or_skip
  echo "the root to build the Debian package for $arch in: $ROOT"
  exit 0
fi
# binary_only_entry CHANGELOG: the package built for a later Debian than
# its source package's is a binary-only build of it, as Debian's binNMUs
# are, with a version of its own that names that Debian: 1.1.0-1~deb13u1
# from the source's 1.1.0-1~deb12u1, which its Source field keeps. The
# entry takes the source's date and maintainer, so that it builds to the
# same bytes wherever and whenever.
binary_only_entry() {
  local changelog=$1 source_version date maintainer
  source_version=$(dpkg-parsechangelog -l "$changelog" -S Version)
  date=$(dpkg-parsechangelog -l "$changelog" -S Date)
  maintainer=$(dpkg-parsechangelog -l "$changelog" -S Maintainer)
  { printf 'newton-fractal (%s) %s; urgency=medium, binary-only=yes\n\n' \
      "${source_version%~deb*}~deb${release}u1" "${suites[$release]}"
    printf '  * Binary-only build for Debian %s, of the source package %s.\n\n' "$release" "$source_version"
    printf ' -- %s  %s\n\n' "$maintainer" "$date"
    cat "$changelog"; } >"$changelog.new"
  mv "$changelog.new" "$changelog"
}

fresh_root "$ROOT" "$tmp/build"
mkdir -p "$FRESH/build"
if [ ${#source_package[@]} -gt 0 ]; then
  cp "${source_package[@]}" "$FRESH/build/"
  bash scripts/in-root.sh "$FRESH" bash -c "cd /build && dpkg-source -x ${dsc##*/} newton-fractal-$version" \
    >/dev/null
  [ "$release" = "$(debian_release "$(dpkg --print-architecture)")" ] ||
    binary_only_entry "$FRESH/build/newton-fractal-$version/debian/changelog"
else
  mv "$tmp/newton-fractal_$version.orig.tar.gz" "$FRESH/build/"
  mv "$src" "$FRESH/build/"
fi

# The whole build, source package and binaries, with no network: unshare
# gives it a network namespace of its own, with nothing in it.
build_options="parallel=$(job_count)${DEB_BUILD_OPTIONS:+ $DEB_BUILD_OPTIONS}" binaries=()
if [ ${#cross[@]} -gt 0 ]; then
  [[ " $build_options " == *" nocheck "* ]] || build_options+=" nocheck"
  binaries=(-B)
fi
bash scripts/in-root.sh "$FRESH" env DEB_BUILD_OPTIONS="$build_options" \
  unshare --net bash -c "cd /build/newton-fractal-$version && dpkg-buildpackage -us -uc ${cross[*]} ${binaries[*]}"
changes=$(echo "$FRESH"/build/newton-fractal_*_"$arch".changes)
[ -f "$changes" ] || { echo "build-deb.sh: dpkg-buildpackage made no .changes" >&2; exit 1; }
# What the .changes lists, and the .changes itself.
mapfile -t files < <(sed -n '/^Files:/,/^[^ ]/s/^ [0-9a-f]\{32\} [0-9]* [^ ]* [^ ]* //p' "$changes")
files+=("${changes##*/}")
for file in "${files[@]}"; do
  cp "$FRESH/build/$file" "$out/"
done
echo "built in a root of Debian $(cat "$FRESH/etc/debian_version"): ${files[*]}"
