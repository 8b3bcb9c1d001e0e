# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT

# Shared by the Linux toolchain files: a Debian cross compiler for
# NEWTON_TRIPLET, the target's libraries from Debian's multiarch packages
# (or from CMAKE_PREFIX_PATH), and the platform's qemu-user (its QEMU in
# the platforms' table) to run what is built, unless NEWTON_RUNS_HERE says
# that this machine runs the target's programs itself, with
# NEWTON_QEMU_SYSROOT as its library prefix where the target's C library is
# not installed as multiarch.
include(${CMAKE_CURRENT_LIST_DIR}/ReadPlatforms.cmake)
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${NEWTON_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${NEWTON_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${NEWTON_TRIPLET})
if(NOT NEWTON_RUNS_HERE AND PLATFORM_${NEWTON_TRIPLET}_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${PLATFORM_${NEWTON_TRIPLET}_QEMU})
  if(NEWTON_QEMU_SYSROOT)
    list(APPEND CMAKE_CROSSCOMPILING_EMULATOR -L ${NEWTON_QEMU_SYSROOT})
  endif()
endif()
# Tools are the build machine's; libraries and headers the target's.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
