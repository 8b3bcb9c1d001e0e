# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT

# Linux on armv7l, built with Debian's arm-linux-gnueabihf cross compiler; run under its qemu-user.
set(NEWTON_TRIPLET arm-linux-gnueabihf)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
include(${CMAKE_CURRENT_LIST_DIR}/../DebianCross.cmake)
