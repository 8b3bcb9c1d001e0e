#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
#
#   scripts/test-debian-package.sh lintian|autopkgtest|piuparts|build-depends|arch ARCH|reproducible ARCH
#   scripts/test-debian-package.sh root minimal|multiarch RELEASE
#
# Debian's own checks on the Debian packages that the release ships, as
# the release's test (scripts/test-release.sh) kept them in
# build/release/:
#
#   lintian      Debian 12's lintian and Debian 13's (in its root) on the
#                shipped .changes (the source package and the binary
#                packages), pedantic tags too: none may remain
#                that the packaging does not override with its reason;
#                hardening-check on the program; its -dbgsym holds the
#                program's debug symbols (the installed program's picture
#                is debian.package.12's and autopkgtest's)
#   autopkgtest  autopkgtest runs the source package's debian/tests
#                against the built packages, in a minimal root of Debian 12
#                with the tests' dependencies
#   piuparts     piuparts installs the package into a minimal root of
#                Debian 12, removes and purges it, and finds nothing left;
#                and installs the previous release (1.0.0, made from its
#                own commit as it was made then), upgrades it to this one,
#                and purges it
#   arch ARCH    newton-fractal:ARCH, cross-built for another architecture,
#                installed by apt from the signed repository into a
#                minimal multiarch root of Debian 12, shows the exact
#                picture on an X server, under qemu-user
#   reproducible ARCH  in a root of Debian 12 with build-essential alone,
#                from the signed repository as a user adds it (deb and
#                deb-src): apt-get source fetches the source package,
#                apt-get build-dep installs what it declares for ARCH
#                (amd64, or another architecture, cross-built), and the
#                package built there by another user, at another path,
#                time, time zone, locale, umask, host and domain name,
#                number of processors and file order, without its tests,
#                is the shipped .deb and -dbgsym byte for byte
#   build-depends  the shipped source package with one Build-Depends left
#                out, built as the release's is: the build fails for want
#                of it
#
# With root, a root that several of them share (scripts/lib/roots.sh),
# made once, before them: the minimal one of Debian 12, and the multiarch
# one of each Debian release that the packages are built for.
#
# Roots need root: run as another user, it skips (tools/assert.sh).
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
source tools/assert.sh
needs_root "Debian's checks on the packages"
source scripts/lib/roots.sh
own_mounts bash "$PWD/scripts/test-debian-package.sh" "$@"
source tools/process.sh
source scripts/lib/x.sh

start=$SECONDS
if [ "${1:-}" = root ]; then
  bash scripts/setup.sh roots
  if [ "${2:-}" = minimal ] && [ -z "${3:-}" ]; then
    minimal_root
  elif [ "${2:-}" = multiarch ] && [ -n "${suites[${3:-none}]:-}" ]; then
    multiarch_root "$3"
  else
    echo "usage: scripts/test-debian-package.sh root minimal | multiarch ${!suites[*]}" >&2
    exit 2
  fi
  root_or_skip
  echo "=== the root for Debian's checks, $ROOT: $((SECONDS - start)) s"
  exit 0
fi
changes=$(echo "$kept"/newton-fractal_*_amd64.changes)
if [ ! -f "$changes" ] || [ ! -f "$kept/SHA256SUMS.asc" ]; then
  abort "no signed repository in $kept: scripts/test-release.sh makes it"
fi
deb=$(echo "$kept"/newton-fractal_*_amd64.deb)
version=$(dpkg-deb --field "$deb" Version)
tmp=$(mktemp -d)
# shellcheck disable=SC2016 # expanded when the script exits
on_exit 'umount -R "$tmp"/*/root 2>/dev/null || true; rm -rf "$tmp"'

# chroot_mounts ROOT: what a program in ROOT needs of a system: /proc,
# /dev, a /tmp of its own.
chroot_mounts() {
  mount -t proc proc "$1/proc"
  mount --rbind /dev "$1/dev"
  mount -t tmpfs tmpfs "$1/tmp"
}

# The last commit of 1.0.0, the previous release (the project tagged none).
previous_commit=3a27f19

# previous_release DIR: sets previous to the previous release's Debian
# package, made in DIR from its own commit as that commit made it (CPack),
# kept in the cache folder.
previous_release() {
  local kept_previous=$newton_cache/releases/$previous_commit src=$1/src
  mkdir -p "$1"
  if ! compgen -G "$kept_previous/*.deb" >/dev/null; then
    mkdir -p "$src" "$kept_previous"
    git archive "$previous_commit" | tar -x -C "$src"
    (cd "$src" && cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DNEWTON_TESTS=OFF >/dev/null &&
      cmake --build build -j"$(job_count)" --target newton-fractal >/dev/null &&
      cpack -G DEB -B build/deb --config build/CPackConfig.cmake >/dev/null)
    cp "$src"/build/deb/*.deb "$kept_previous/"
    rm -rf "$src"
  fi
  cp "$kept_previous"/*.deb "$1/"
  previous=$(echo "$1"/*.deb)
}

# sse2_refusal: i386's package, built for SSE2, came with sse2-support,
# whose check passes on this processor; and on a Pentium III, emulated,
# the package's own preinst refuses the install, in its words. The
# preinst runs here, in a mount namespace of its own: its check's path
# holds one that runs the root's check under qemu-i386 -cpu pentium3, and
# debconf's module is hidden, so that the refusal goes to the output and
# nothing reaches this machine's debconf.
sse2_refusal() {
  local check=/usr/libexec/i386-linux-gnu/isa-support/test-SSE2 status=0 said
  local preinst=$FRESH/var/lib/dpkg/info/sse2-support.preinst
  [ -f "$preinst" ] || { fail "newton-fractal:i386 came without sse2-support"; return; }
  bash scripts/in-root.sh "$FRESH" "$check" || fail "sse2-support's check fails on this processor, which has SSE2"
  printf '#!/bin/sh\nexec qemu-i386 -cpu pentium3 -L %q %q\n' "$FRESH" "$FRESH$check" >"$tmp/test-SSE2"
  chmod +x "$tmp/test-SSE2"
  # shellcheck disable=SC2016 # expanded by the inner shell
  said=$(unshare --mount --propagation private bash -c 'mount -t tmpfs tmpfs /usr/libexec &&
    mkdir -p "$(dirname "$1")" && cp "$2" "$1" && mount -t tmpfs tmpfs /usr/share/debconf &&
    exec sh "$3" install' sse2_refusal "$check" "$tmp/test-SSE2" "$preinst" 2>&1) || status=$?
  echo "sse2-support's preinst on a Pentium III: status $status: $said"
  expect "sse2-support's preinst's status on a Pentium III" "$status" 2
  [[ $said == *"This machine doesn't support SSE2, sorry."* ]] ||
    fail "sse2-support's preinst did not say why it refuses the install"
}

part=${1:-}
case "$part" in
  lintian)
    bash scripts/setup.sh release
    # Every architecture's .changes; amd64's holds the source package.
    all_changes=("$kept"/newton-fractal_*.changes)
    # Every tag, the overridden ones (O:) with their reasons, in one run;
    # any tag but an overridden one fails: an error, warning, info,
    # pedantic or experimental one (E:, W:, I:, P:, X:). Debian 12's
    # lintian, and Debian 13's, which knows the newer policy.
    lintian=(lintian --pedantic --display-info --display-experimental --show-overrides --fail-on none
      "${all_changes[@]}")
    test_root 13
    root_or_skip
    fresh_root "$ROOT" "$tmp/lintian-13"
    for debian in 12 13; do
      run=() status=0
      [ "$debian" = 12 ] || run=(bash scripts/in-root.sh "$FRESH")
      echo "=== Debian $debian's lintian $("${run[@]}" lintian --version | sed 's/^Lintian v//') --pedantic" \
        "on ${all_changes[*]##*/}"
      "${run[@]}" "${lintian[@]}" >"$tmp/lintian.log" 2>&1 || status=$?
      grep -v '^running with root privileges' "$tmp/lintian.log" || true
      [ "$status" -eq 0 ] || fail "Debian $debian's lintian ended with status $status"
      tags=$(grep -E '^[EWIPX]: ' "$tmp/lintian.log" || true)
      # Debian 12's lintian knows the policy up to its own, 4.6.2, and
      # calls the newer one that the package follows only newer: that
      # alone it may say. An override would be unused by Debian 13's.
      [ "$debian" != 12 ] || tags=$(grep -v -E \
        '^W: newton-fractal source: newer-standards-version [^ ]* \(current is 4\.6\.2\)$' <<<"$tags" || true)
      if [ -n "$tags" ]; then
        fail "Debian $debian's lintian finds what the packaging neither mends nor overrides"
      fi
    done

    dpkg-deb -x "$deb" "$tmp/root"
    # Control-flow protection is left out: Debian 12's C start-up files do
    # not have it, so no program linked with them can be marked with it.
    hardening-check --nocfprotection "$tmp/root/usr/bin/newton-fractal"

    echo "=== the -dbgsym package holds the program's debug symbols"
    dbgsym=$(echo "$kept"/newton-fractal-dbgsym_*_amd64.deb)
    dpkg-deb -x "$dbgsym" "$tmp/dbgsym"
    id=$(readelf -n "$tmp/root/usr/bin/newton-fractal" | sed -n 's/^ *Build ID: //p')
    debug=$tmp/dbgsym/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug
    [ -f "$debug" ] || fail "the -dbgsym package has no $debug for the program's build id $id"
    readelf -S "$debug" 2>/dev/null | grep -q '\.debug_info' || fail "$debug has no debug information"
    expect "the -dbgsym package's version" "$(dpkg-deb --field "$dbgsym" Version)" "$version"
    ;;
  autopkgtest)
    bash scripts/setup.sh roots release
    # A minimal root with what the shipped tests depend on, and what
    # autopkgtest needs to unpack the source, already there: made again
    # when that changes, it leaves autopkgtest only the package to install.
    tar -xJf "$(echo "$kept"/newton-fractal_*.debian.tar.xz)" -C "$tmp" debian/tests/control
    mapfile -t test_depends < <(control_field "$tmp/debian/tests/control" Depends | sed '1s/^Depends://' |
      tr ',' '\n' | sed 's/|.*//; s/(.*)//; s/[[:space:]]//g' | grep -v -x -e '' -e newton-fractal -e '@')
    debian_root 12-autopkgtest bookworm --made-by debian.autopkgtest dpkg-dev "${test_depends[@]}"
    root_or_skip
    fresh_root "$ROOT" "$tmp/autopkgtest"
    chroot_mounts "$FRESH"
    echo "=== autopkgtest ${changes##*/}, in a minimal root of Debian $(cat "$FRESH/etc/debian_version")" \
      "with ${test_depends[*]}"
    status=0
    autopkgtest --output-dir "$tmp/out" "$changes" -- chroot "$FRESH" || status=$?
    cat "$tmp/out/summary" 2>/dev/null || true
    [ "$status" -eq 0 ] || fail "autopkgtest failed with status $status"
    ;;
  piuparts)
    bash scripts/setup.sh roots release
    minimal_root
    # The previous release, as it was made, in an apt repository of its
    # own for piuparts to install it from.
    previous_release "$tmp/previous"
    (cd "$tmp/previous" && apt-ftparchive packages . >Packages)
    echo "=== piuparts ${deb##*/}: installed, removed and purged in a minimal root of Debian 12;" \
      "and ${previous##*/} installed, upgraded to it, purged"
    # piuparts copies the root for each of its runs, and leaves it as it was.
    status=0
    piuparts --distribution bookworm --existing-chroot "$ROOT" --bindmount "$tmp/previous" \
      --extra-repo "deb [trusted=yes] file://$tmp/previous ./" \
      --tmpdir "$tmp" --log-file "$tmp/piuparts.log" "$deb" >/dev/null 2>&1 || status=$?
    grep -E ' (PASS|FAIL|ERROR): |(Unpacking|Setting up) newton-fractal ' "$tmp/piuparts.log" || true
    [ "$status" -eq 0 ] || { tail -60 "$tmp/piuparts.log"; fail "piuparts failed with status $status"; }
    ;;
  reproducible)
    # The shipped source package, from the signed repository, built again
    # for ARCH in a root of Debian 12 that holds build-essential alone and
    # where everything a build could leak differs from the release's
    # build, and its .deb files compared byte for byte with the shipped
    # ones.
    arch=${2:-}
    if [ "$arch" != "$(dpkg --print-architecture)" ] && ! debian_platform "$arch" >/dev/null; then
      echo "usage: scripts/test-debian-package.sh reproducible $(dpkg --print-architecture) $(debian_packages | tr '\n' ' ')" >&2
      exit 2
    fi
    bash scripts/setup.sh roots release
    # Without the tests, which the kept release's build ran, and which put
    # nothing in a .deb: one thing more that differs from that build.
    cross="" toolchain="" profiles=-Pnocheck
    if [ "$arch" != "$(dpkg --print-architecture)" ]; then
      cross="-a $arch"
      profiles=-Pcross,nocheck
      toolchain="crossbuild-essential-$arch"
    fi
    # build_tools ROOT SUITE: the varying tools, and what the shipped
    # source package declares for ARCH, from the signed repository.
    build_tools() {
      # shellcheck disable=SC2310 # a hook of debian_root's: each step's status is tested
      add_release_repository "$1" deb deb-src || return 1
      bash scripts/in-root.sh "$1" bash -c "{ [ -z '$cross' ] || dpkg --add-architecture $arch; } && apt-get update -q &&
        DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends faketime disorderfs $toolchain &&
        DEBIAN_FRONTEND=noninteractive apt-get build-dep -y --no-install-recommends $cross $profiles newton-fractal"
    }
    # A root of build-essential alone, as Debian's build daemons start
    # from, with build_tools already there: made again when the source
    # package's Build-Depends change, it leaves apt-get build-dep below
    # nothing to install.
    build_depends=$(control_field "$(echo "$kept"/newton-fractal_*.dsc)" Build-Depends)
    multiarch=()
    [ -z "$cross" ] || multiarch=(--arch "$arch")
    debian_root "12-reproducible-$arch" bookworm --variant buildd "${multiarch[@]}" --key "$build_depends" \
      --then build_tools --made-by "debian.reproducible.$arch"
    root_or_skip
    fresh_root "$ROOT" "$tmp/reproducible"
    # The source from the signed repository, as a user adds it (deb and
    # deb-src): apt-get source fetches it, apt-get build-dep finds what it
    # declares installed.
    add_release_repository "$FRESH" deb deb-src
    mkdir -p "$FRESH/build"
    # What the release's build had, and what this one has instead:
    # /build/newton-fractal-VERSION and a path twice as deep; the clock
    # (faketime, 400 days on); UTC and UTC-14; C.UTF-8 and C with French
    # messages asked; umask 022 and 002; root and a user of its own; the
    # host's names and others; one processor and three (its affinity and
    # parallel=); a directory's files in their order and shuffled
    # (disorderfs, where FUSE works).
    jobs=3
    [ "$(job_count)" -ne 3 ] || jobs=2
    echo "=== apt-get source newton-fractal; apt-get build-dep ${cross:+$cross }$profiles newton-fractal; built for $arch in another environment"
    if ! bash scripts/in-root.sh "$FRESH" bash -c "apt-get update -q ${only_release_repository[*]} &&
      cd /build && apt-get source newton-fractal && mv newton-fractal-*/ src &&
      DEBIAN_FRONTEND=noninteractive apt-get build-dep -y --no-install-recommends $cross $profiles newton-fractal" \
      >"$tmp/deps.log" 2>&1; then
      tail -40 "$tmp/deps.log"
      fail "the source package or its Build-Depends did not come from the signed repository"
    fi
    grep -E "newton-fractal" "$tmp/deps.log" | grep -E "^(Get|dpkg-source)" || true
    built=/build/another/path/deeper/than/the/release/build
    mkdir -p "$FRESH$built" "$FRESH/build/real"
    mv "$FRESH/build/src" "$FRESH/build/real/newton-fractal-$version"
    echo 'reprotest:x:2001:2001::/build:/bin/sh' >>"$FRESH/etc/passwd"
    echo 'reprotest:x:2001:' >>"$FRESH/etc/group"
    chown -R 2001:2001 "$FRESH/build"
    # varied.sh COMMAND...: COMMAND in the build's environment, said first.
    cat >"$FRESH/build/varied.sh" <<EOF
set -e
echo reprotest-elsewhere >/proc/sys/kernel/hostname
echo another.example >/proc/sys/kernel/domainname
cd $built/newton-fractal-$version
umask 0002
run=(taskset -c 0-$((jobs - 1)) setpriv --reuid 2001 --regid 2001 --clear-groups
  env HOME=/build USER=reprotest LOGNAME=reprotest TZ=UTC-14 LC_ALL=C LANGUAGE=fr
  DEB_BUILD_OPTIONS='parallel=$jobs nocheck' FAKETIME=+400d
  LD_PRELOAD=/usr/lib/\$(dpkg-architecture -qDEB_BUILD_MULTIARCH)/faketime/libfaketime.so.1)
"\${run[@]}" sh -c 'echo "environment: \$(id -un), \$PWD, \$(date "+%F %T %z"), \$(hostname).\$(cat /proc/sys/kernel/domainname), umask \$(umask), \$(nproc) processors"'
exec "\${run[@]}" "\$@"
EOF
    # The build in the same mount namespace as disorderfs's mount, which
    # is the root's command's own.
    status=0
    bash scripts/in-root.sh "$FRESH" bash -c "
      if disorderfs --multi-user=yes --shuffle-dirents=yes /build/real $built >/build/disorderfs.log 2>&1; then
        echo 'file order: shuffled by disorderfs'
      else
        echo \"file order: not varied, disorderfs cannot mount here: \$(tail -1 /build/disorderfs.log)\"
        rmdir $built && ln -s /build/real $built
      fi
      unshare --net --uts bash /build/varied.sh dpkg-buildpackage -us -uc -b $cross $profiles
      status=\$?
      ! mountpoint -q $built || fusermount3 -u $built || umount $built
      exit \$status" >"$tmp/build.log" 2>&1 || status=$?
    grep -m2 -E '^(file order|environment):' "$tmp/build.log" || true
    if [ "$status" -ne 0 ]; then
      tail -60 "$tmp/build.log"
      fail "the varied build of the source package failed"
    fi
    grep -m1 -E "^dpkg-buildpackage: info: source package" "$tmp/build.log" || true
    for shipped in "$kept"/newton-fractal_*_"$arch".deb "$kept"/newton-fractal-dbgsym_*_"$arch".deb; do
      rebuilt=$FRESH/build/real/${shipped##*/}
      [ -f "$rebuilt" ] || fail "the varied build made no ${shipped##*/}"
      if ! cmp "$rebuilt" "$shipped"; then
        diff <(dpkg-deb -c "$shipped") <(dpkg-deb -c "$rebuilt") | head -20 || true
        fail "${shipped##*/} built in another environment is not the shipped one"
      fi
      echo "${shipped##*/} built in another environment is the shipped one, byte for byte"
    done
    ;;
  build-depends)
    # The shipped source package with one Build-Depends left out, built
    # as the release's is, in a root with build-essential and what it
    # still declares: the build must fail, for want of that package.
    bash scripts/setup.sh roots release
    left_out=libgtest-dev
    tar -xJf "$(echo "$kept"/newton-fractal_*.debian.tar.xz)" -C "$tmp" debian/control
    sed -i "/^ *$left_out /d" "$tmp/debian/control"
    ! grep -q "$left_out" "$tmp/debian/control" || fail "$left_out is still in the source package's debian/control"
    # without_left_out ROOT SUITE: what the source package still declares.
    without_left_out() {
      mkdir -p "$1/build-depends/debian" &&
        cp "$tmp/debian/control" "$1/build-depends/debian/" &&
        bash scripts/in-root.sh "$1" bash -c "apt-get update -q &&
          DEBIAN_FRONTEND=noninteractive apt-get build-dep -y --no-install-recommends /build-depends &&
          rm -rf /build-depends"
    }
    # A root of build-essential and the rest of the Build-Depends, made
    # again when they change: the build below installs nothing.
    debian_root 12-build-depends bookworm --variant buildd --key "$(control_field "$tmp/debian/control" Build-Depends)" \
      --then without_left_out --made-by debian.build-depends
    root_or_skip
    fresh_root "$ROOT" "$tmp/build-depends"
    mkdir -p "$FRESH/build"
    cp "$kept"/newton-fractal_*.dsc "$kept"/newton-fractal_*.tar.* "$tmp/debian/control" "$FRESH/build/"
    echo "=== the source package without its Build-Depends $left_out, built with build-essential and the rest"
    status=0
    bash scripts/in-root.sh "$FRESH" bash -c "cd /build && dpkg-source -x newton-fractal_*.dsc src >/dev/null &&
      cp control src/debian/control && cd src && unshare --net dpkg-buildpackage -us -uc -b" \
      >"$tmp/build.log" 2>&1 || status=$?
    [ "$status" -ne 0 ] || fail "the build went on without $left_out"
    grep -q 'Could NOT find GTest' "$tmp/build.log" ||
      fail "the build did not fail for want of $left_out: $(tail -30 "$tmp/build.log")"
    grep -m1 'Could NOT find GTest' "$tmp/build.log"
    echo "the build failed, for want of $left_out, as it must"
    ;;
  arch)
    # newton-fractal:ARCH from the signed repository, in a minimal root of
    # the Debian it is built for (12, or riscv64's 13) that takes ARCH's
    # packages too (multiarch), as a user of
    # that architecture installs it; its program started through
    # qemu-user (this machine's kernel runs no foreign program by itself)
    # or on this processor, on the X server here.
    arch=${2:-}
    if ! platform=$(debian_platform "$arch"); then
      echo "usage: scripts/test-debian-package.sh arch $(debian_packages | tr '\n' ' ')" >&2
      exit 2
    fi
    bash scripts/setup.sh roots release capture "$(platform_field "$platform" SETUP)"
    [ -x build/tools/capture-window ] ||
      abort "this machine's build (build/) has no capture tool: scripts/test.sh makes it"
    # One root of that Debian for every architecture's stage, with the
    # suites that carry them all, and what the package brings for each
    # already there.
    release=$(debian_release "$arch")
    multiarch_root "$release"
    fresh_root "$ROOT" "$tmp/$arch"
    add_release_repository "$FRESH"
    # apt as on a machine of this architecture and ARCH alone: the other
    # architectures' lists, there for their own stages, would make each
    # apt run here read them all, seconds of work for nothing.
    printf 'APT::Architectures { "%s"; "%s"; };\n' "$(dpkg --print-architecture)" "$arch" \
      >"$FRESH/etc/apt/apt.conf.d/50architectures"
    if ! bash scripts/in-root.sh "$FRESH" bash -c "apt-get update -q ${only_release_repository[*]} &&
      DEBIAN_FRONTEND=noninteractive apt-get install -y newton-fractal:$arch" >"$tmp/apt.log" 2>&1; then
      cat "$tmp/apt.log"
      fail "apt did not install newton-fractal:$arch from the signed repository"
    fi
    # shellcheck disable=SC2016 # dpkg-query's fields
    echo "=== Debian $(cat "$FRESH/etc/debian_version"), installed:" \
      "$(bash scripts/in-root.sh "$FRESH" dpkg-query -W -f='${Package}:${Architecture} ${Version}' "newton-fractal:$arch")"
    file -b "$FRESH/usr/bin/newton-fractal"
    [ "$arch" != i386 ] || sse2_refusal
    # A client of the other byte order than this machine's X server's
    # (s390x's) gets a server without shared-memory images: their pixels
    # are the server's byte order, whatever the client's (SDL writes its
    # own, and blue is lost), and a machine's own X server, the only one
    # that offers them, always has its byte order. Its images then go
    # through the socket, which the server turns to its order.
    [ "$(dpkg-architecture -a "$arch" -qDEB_HOST_ARCH_ENDIAN 2>/dev/null)" = \
      "$(dpkg-architecture -qDEB_HOST_ARCH_ENDIAN)" ] || XVFB_WITHOUT=MIT-SHM
    start_xvfb
    # SDL's software renderer, onto the X server's own shared-memory
    # images: anything else draws with Mesa's llvmpipe, whose code
    # generator and threads under qemu-user take minutes over the frame.
    # The root's own loader, named by its real path: qemu-user follows an
    # absolute link (ppc64el's /lib64/ld64.so.2) outside the root. Where
    # it starts here, this processor runs the program in the root itself.
    program=(env SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0)
    interpreter=$(readelf -l "$FRESH/usr/bin/newton-fractal" | sed -n 's/.*program interpreter: \(.*\)]$/\1/p')
    loader=$(bash scripts/in-root.sh "$FRESH" readlink -f "$interpreter")
    if ! "$FRESH$loader" --version >/dev/null 2>&1; then
      program+=("qemu-$(platform_field "$platform" QEMU)" -L "$FRESH" "$FRESH$loader" "$FRESH/usr/bin/newton-fractal")
    else
      program=(bash scripts/in-root.sh "$FRESH" "${program[@]}" DISPLAY="$DISPLAY" /usr/bin/newton-fractal)
    fi
    drawn=$SECONDS
    show_finished build/tools/capture-window "$tmp/window.ppm" "${program[@]}"
    echo "newton-fractal:$arch showed the exact picture in $((SECONDS - drawn)) s and exited 0 when closed"
    ;;
  *)
    echo "usage: scripts/test-debian-package.sh lintian|autopkgtest|piuparts|build-depends|arch ARCH|reproducible ARCH" >&2
    exit 2
    ;;
esac
finish
echo "=== Debian's $part on the shipped packages: $((SECONDS - start)) s"
