# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT

# Linux on i686, built with Debian's i686-linux-gnu cross compiler. An
# x86-64 machine whose kernel runs 32-bit programs, with the i386 C library
# installed, runs what is built itself, on its own processor and many times
# faster; elsewhere its qemu-user does. The i386 loader starts only on such
# a machine.
set(NEWTON_TRIPLET i686-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR i686)
execute_process(COMMAND /lib/ld-linux.so.2 --version RESULT_VARIABLE i386_loader OUTPUT_QUIET ERROR_QUIET)
if(i386_loader EQUAL 0)
  set(NEWTON_RUNS_HERE ON)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/../DebianCross.cmake)
