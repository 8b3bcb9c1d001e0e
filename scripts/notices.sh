#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
#
# Writes THIRD-PARTY-NOTICES.txt for what a Windows or web build bundles of
# others' code, from the copyright files of the Debian packages it came
# from, so that it stays true when a toolchain changes:
#
#   scripts/notices.sh windows|web SDL_SOURCE OUT
#
# Windows: mingw-w64's winpthreads and GCC's runtime (libgcc, libstdc++),
# both linked into the program, and SDL2.dll. Web: Emscripten's runtime
# with its copies of LLVM's libc++, libc++abi and compiler-rt, musl's C
# library, and SDL2, all in the .js and .wasm.
set -euo pipefail

target=$1 sdl_source=$2 out=$3

# version PACKAGE: the installed package's version.
version() {
  dpkg-query -W -f='${Version}\n' "$1" | head -n 1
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

# notice COMPONENT SOURCE: a heading for a component and where its text
# comes from, then the text from standard input, which must not be empty.
notice() {
  local text
  text=$(cat)
  [ -n "$text" ] || { echo "notices.sh: no text found for $1" >&2; exit 1; }
  printf '%s\n%s\n%s\n\n%s\n\n\n' "$1" "$(printf '%*s' "${#1}" '' | tr ' ' '=')" "$2" "$text"
}

sdl_version=$(basename "$sdl_source" | sed 's/^libsdl2-//')

{
  echo "Newton Fractal bundles the following components of others. Their"
  echo "licenses ask that these notices go with every copy."
  echo
  echo
  case "$target" in
    windows)
      package=mingw-w64-x86-64-dev
      dep5_stanzas "/usr/share/doc/$package/copyright" '^mingw-w64-libraries/winpthreads/(\*|include/|src/)' |
        notice "mingw-w64 winpthreads $(version $package), linked into newton-fractal.exe" \
          "From the copyright file of Debian's package $package."
      package=gcc-mingw-w64-base
      sed -n -e '/^GCC is Copyright/,/^ - libvtv/p' -e '/^GCC RUNTIME LIBRARY EXCEPTION/,/requirements of the license of GCC\./p' \
        "/usr/share/doc/$package/copyright" |
        notice "GCC's runtime libraries (libgcc, libstdc++) $(version $package), linked into newton-fractal.exe" \
          "From the copyright file of Debian's package $package." ;;
    web)
      package=emscripten
      dep5_stanzas "/usr/share/doc/$package/copyright" '^\*$' |
        notice "Emscripten $(version $package): its runtime, and its copies of LLVM's libc++, libc++abi and compiler-rt" \
          "From the copyright file of Debian's package $package, whose stanza for all of Emscripten covers these."
      dep5_stanzas "/usr/share/doc/$package/copyright" '^system/lib/libc/musl/' |
        notice "musl, the C library, as Emscripten $(version $package) ships it" \
          "From the copyright file of Debian's package $package." ;;
    *) echo "notices.sh: unknown target $target" >&2; exit 2 ;;
  esac
  notice "SDL2 $sdl_version" "SDL's own LICENSE.txt, from Debian's source package libsdl2." <"$sdl_source/LICENSE.txt"
} >"$out"
