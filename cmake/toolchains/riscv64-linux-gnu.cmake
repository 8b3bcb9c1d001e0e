# SPDX-FileCopyrightText: 2027 The Newton fractal developers
# SPDX-License-Identifier: MIT

# Linux on riscv64, built with Debian's riscv64-linux-gnu cross compiler; run under its qemu-user.
set(NEWTON_TRIPLET riscv64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(NEWTON_QEMU_SYSROOT /usr/riscv64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/../DebianCross.cmake)
