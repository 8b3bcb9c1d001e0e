# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT

# Linux on s390x, built with Debian's s390x-linux-gnu cross compiler; run under its qemu-user.
set(NEWTON_TRIPLET s390x-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(NEWTON_QEMU_SYSROOT /usr/s390x-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/../DebianCross.cmake)
