# SPDX-FileCopyrightText: 2027 The Newton fractal developers
# SPDX-License-Identifier: MIT

# Linux on ARMv5 and ARMv6 (Debian's armel: the first Raspberry Pi, the Pi Zero), built with Debian's
# arm-linux-gnueabi cross compiler; run under its qemu-user.
set(NEWTON_TRIPLET arm-linux-gnueabi)
set(CMAKE_SYSTEM_PROCESSOR armv5tel)
set(NEWTON_QEMU_SYSROOT /usr/arm-linux-gnueabi)
include(${CMAKE_CURRENT_LIST_DIR}/../DebianCross.cmake)
