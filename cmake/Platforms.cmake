# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT

# The machines that the program is built for beside this one, one a line:
#
#   platform(NAME SDL2 ARCH|built SETUP PROFILE STAGES cross|windows|web)
#
# NAME is its target triplet, and cmake/toolchains/NAME.cmake its compiler
# and the emulator or runner its programs start under. SDL2 is Debian's
# multiarch package for Debian's architecture ARCH, or built from Debian's
# sources (scripts/prepare.sh sdl2 NAME; scripts/lib/sdl.sh says with what
# for each). SETUP is the profile of scripts/setup.sh that building for it
# and running its programs needs. STAGES are its stages of the test command
# (tests/stages/): cross, built and tested by scripts/test-cross.sh; or
# windows or web, its own.
#
# Read by tests/stages/CMakeLists.txt, and as text, one call a line, by
# scripts/lib/build.sh: the set-up reads it before CMake is installed.
platform(i686-linux-gnu SDL2 i386 SETUP i686-linux-gnu STAGES cross)
platform(aarch64-linux-gnu SDL2 arm64 SETUP aarch64-linux-gnu STAGES cross)
platform(arm-linux-gnueabihf SDL2 armhf SETUP arm-linux-gnueabihf STAGES cross)
# Debian's C library on s390x lags the build machine's: its SDL2 is built.
platform(s390x-linux-gnu SDL2 built SETUP s390x-linux-gnu STAGES cross)
platform(x86_64-w64-mingw32 SDL2 built SETUP windows STAGES windows)
platform(wasm32-emscripten SDL2 built SETUP web STAGES web)
