# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
# shellcheck shell=bash

# Sourced: the one list of others' code that a release bundles. The notices
# (scripts/notices.sh) and the SBOM (scripts/sbom.sh) are both made from it,
# each with its own `component` function.

# components TARGET SDL_SOURCE: for each component that a TARGET build
# bundles, calls
#
#   component NAME VERSION LICENSE PACKAGE=VERSION HEADING SOURCE
#
# with its notice's text on standard input: NAME and VERSION as its makers
# call it, LICENSE as an SPDX expression, the Debian package it came from
# with that package's version, and the notice's title and where its text
# is from.
# TARGET is "windows" (newton-fractal.exe and SDL2.dll), "setup" (what the
# Windows setup program adds: NSIS's stub and plug-in, also in the
# uninstaller it leaves) or "web" (the .js and .wasm).
components() {
  local target=$1 sdl_source=$2 package version musl
  # Each version is looked up alone, so that a package that is not there
  # fails the notices, not leaves a version out of them.
  case "$target" in
    windows)
      package=mingw-w64-x86-64-dev
      version=$(package_version $package)
      dep5_stanzas "/usr/share/doc/$package/copyright" '^mingw-w64-libraries/winpthreads/(\*|include/|src/)' |
        component winpthreads "$(upstream "$version")" "MIT AND BSD-3-Clause" "$package=$version" \
          "mingw-w64 winpthreads $version, linked into newton-fractal.exe" \
          "From the copyright file of Debian's package $package."
      package=gcc-mingw-w64-base
      version=$(package_version $package)
      sed -n -e '/^GCC is Copyright/,/^ - libvtv/p' -e '/^GCC RUNTIME LIBRARY EXCEPTION/,/requirements of the license of GCC\./p' \
        "/usr/share/doc/$package/copyright" |
        component "libgcc, libstdc++" "$(gcc_version "$version")" "GPL-3.0-or-later WITH GCC-exception-3.1" \
          "$package=$version" "GCC's runtime libraries (libgcc, libstdc++) $version, linked into newton-fractal.exe" \
          "From the copyright file of Debian's package $package."
      sdl_component "$sdl_source" ;;
    setup)
      package=nsis
      version=$(package_version $package)
      # The stub unpacks with LZMA: 7-Zip's decoder comes with it.
      dep5_stanzas "/usr/share/doc/$package/copyright" '^(\*$|Source/7zip/)' |
        component NSIS "$(upstream "$version")" "Zlib AND CPL-1.0" "$package=$version" \
          "NSIS $version: the setup program's and the uninstaller's stub with its LZMA decoder, and its UserInfo plug-in" \
          "From the copyright file of Debian's package $package." ;;
    web)
      package=emscripten
      version=$(package_version $package)
      musl=$(musl_version)
      dep5_stanzas "/usr/share/doc/$package/copyright" '^\*$' |
        component Emscripten "$(upstream "$version")" "MIT OR NCSA" "$package=$version" \
          "Emscripten $version: its runtime, and its copies of LLVM's libc++, libc++abi and compiler-rt" \
          "From the copyright file of Debian's package $package, whose stanza for all of Emscripten covers these."
      dep5_stanzas "/usr/share/doc/$package/copyright" '^system/lib/libc/musl/' |
        component musl "$musl" MIT "$package=$version" \
          "musl, the C library, as Emscripten $version ships it" \
          "From the copyright file of Debian's package $package."
      sdl_component "$sdl_source" \
        ", changed by this project (packaging/web/sdl2/)" ;;
    *) echo "components: unknown target $target" >&2; return 2 ;;
  esac
}

# sdl_component SDL_SOURCE [CHANGES]: SDL2, from Debian's source package;
# CHANGES says what a build altered of it.
sdl_component() {
  local version
  version=$(dpkg-parsechangelog -l "$1/debian/changelog" -S Version)
  component SDL2 "$(upstream "$version")" Zlib "libsdl2=$version" "SDL2 ${version%-*}${2:-}" \
    "SDL's own LICENSE.txt, from Debian's source package libsdl2." <"$1/LICENSE.txt"
}

# package_version PACKAGE: the installed package's version.
package_version() {
  dpkg-query -W -f='${Version}\n' "$1" | head -n 1
}

# upstream VERSION: a Debian version as its makers gave it: without the
# epoch, the revision or Debian's repacking.
upstream() {
  local version=${1#*:}
  version=${version%-*}
  echo "${version%[+~]dfsg*}"
}

# gcc_version VERSION: the version of GCC that a gcc-mingw-w64 package of
# VERSION carries (its version is mingw-w64's packaging's, then GCC's).
gcc_version() {
  sed 's/^[0-9]*://; s/[-+~].*//' <<<"$1"
}

# musl_version: the version of musl that the installed Emscripten ships.
musl_version() {
  cat /usr/share/emscripten/system/lib/libc/musl/VERSION
}

# dep5_stanzas FILE PATTERN: the stanzas of a machine-readable copyright
# file whose Files field names a path matching PATTERN (an awk regular
# expression), then the stand-alone license texts that they name.
dep5_stanzas() {
  awk -v pattern="$2" '
    BEGIN { RS = ""; FS = "\n" }
    { paragraph[NR] = $0 }
    END {
      for (i = 1; i <= NR; i++) {
        n = split(paragraph[i], line, "\n")
        if (line[1] ~ /^License:/) {
          name = line[1]; sub(/^License: */, "", name); text[name] = paragraph[i]
          continue
        }
        matched = 0; field = ""
        for (j = 1; j <= n; j++) {
          if (line[j] ~ /^[^ \t]/) { field = line[j]; sub(/:.*/, "", field) }
          if (field != "Files") continue
          words = line[j]; sub(/^Files:/, "", words)
          m = split(words, word, /[ \t]+/)
          for (k = 1; k <= m; k++) if (word[k] != "" && word[k] ~ pattern) matched = 1
        }
        if (!matched) continue
        print paragraph[i] "\n"
        for (j = 1; j <= n; j++) if (line[j] ~ /^License:/) names = names " " substr(line[j], 10) " "
      }
      for (name in text) if (index(names, " " name " ")) print text[name] "\n"
    }' "$1"
}
