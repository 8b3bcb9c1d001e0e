# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT

# Shared by the Linux toolchain files: a Debian cross compiler for
# NEWTON_TRIPLET, the target's libraries from Debian's multiarch packages
# (or from CMAKE_PREFIX_PATH), and qemu-user (NEWTON_QEMU, unless the
# machine runs the target's programs itself) to run what is built, with
# NEWTON_QEMU_SYSROOT as its library prefix where the target's C library is
# not installed as multiarch.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${NEWTON_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${NEWTON_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${NEWTON_TRIPLET})
if(NEWTON_QEMU_SYSROOT)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${NEWTON_QEMU} -L ${NEWTON_QEMU_SYSROOT})
elseif(NEWTON_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${NEWTON_QEMU})
endif()
# Tools are the build machine's; libraries and headers the target's.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
