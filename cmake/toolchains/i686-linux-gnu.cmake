# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT

# Linux on i686, built with Debian's i686-linux-gnu cross compiler; run under qemu-i386.
set(NEWTON_TRIPLET i686-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(NEWTON_QEMU qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/../DebianCross.cmake)
