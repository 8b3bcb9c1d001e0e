# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT

# Linux on aarch64, built with Debian's aarch64-linux-gnu cross compiler; run under its qemu-user.
set(NEWTON_TRIPLET aarch64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/../DebianCross.cmake)
