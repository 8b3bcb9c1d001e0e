# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT

# The machines that the program is built for beside this one, one a line:
#
#   platform(NAME [DEBIAN ARCH [RELEASE N]] [QEMU CPU] [SDL2 built]
#            SETUP PROFILE STAGES STAGE... [WITHOUT TESTS...])
#
# NAME is its target triplet, and cmake/toolchains/NAME.cmake its
# compiler. DEBIAN is Debian's name for its architecture, and RELEASE the
# Debian release its package is built in and for, unless it is the one of
# cmake/Facts.cmake; QEMU the
# qemu-user (qemu-CPU) that runs its programs here, unless this processor
# runs them itself. Its SDL2 is Debian's multiarch package for ARCH, or,
# with SDL2 built, built from Debian's sources (scripts/prepare.sh sdl2
# NAME; scripts/lib/sdl.sh says with what for each). SETUP is the profile
# of scripts/setup.sh that building for it and running its programs
# needs. STAGES are its stages of the test command (tests/stages/):
#
#   cross         built and tested by scripts/test-cross.sh
#   package       its Debian package built by the release, served by its
#                 repository, installed and run from there
#   reproducible  its Debian package built twice, apart, to the same bytes
#   windows, web  a platform's stages of its own kind
#
# WITHOUT names the groups of the source's tests (CTest names' first
# part) that its cross stage leaves out, since they do not apply there:
# the recorded runs of the program (ProgramTest), where emulation makes
# each take minutes (s390x; armel, whose every double operation is a call
# into its soft-float library), and the whole picture's digest in the unit
# tests checks its arithmetic.
#
# Read by cmake/ReadPlatforms.cmake, which the shell runs to read it too.
platform(i686-linux-gnu DEBIAN i386 QEMU i386 SETUP i686-linux-gnu STAGES cross package)
platform(aarch64-linux-gnu DEBIAN arm64 QEMU aarch64 SETUP aarch64-linux-gnu STAGES cross package reproducible)
platform(arm-linux-gnueabihf DEBIAN armhf QEMU arm SETUP arm-linux-gnueabihf STAGES cross package)
# Debian 12's long-term support carries no updates for armel, whose C
# library then lags the build machine's: its SDL2 is built.
platform(arm-linux-gnueabi DEBIAN armel QEMU arm SDL2 built SETUP arm-linux-gnueabi STAGES cross package WITHOUT ProgramTest)
platform(powerpc64le-linux-gnu DEBIAN ppc64el QEMU ppc64le SETUP qemu STAGES package)
# Debian's C library on s390x lags the build machine's: its SDL2 is built.
platform(s390x-linux-gnu DEBIAN s390x QEMU s390x SDL2 built SETUP s390x-linux-gnu STAGES cross package WITHOUT ProgramTest)
# Debian 13 is the first release with riscv64: its package is built there,
# and its SDL2, which Debian 12 lacks, is built for its cross build here.
platform(riscv64-linux-gnu DEBIAN riscv64 RELEASE 13 QEMU riscv64 SDL2 built SETUP riscv64-linux-gnu STAGES cross package)
platform(x86_64-w64-mingw32 SDL2 built SETUP windows STAGES windows)
platform(wasm32-emscripten SDL2 built SETUP web STAGES web)
