# SPDX-FileCopyrightText: 2027 The Newton fractal developers
# SPDX-License-Identifier: MIT

# The facts that more than one language needs, each written here alone.
# CMake hands them on: to C++ as generated headers (Window.h, WaitPolicy.h
# in the build folder), to the page and the browser tests as what it
# configures (index.html, picture.json), and to the shell through this
# file run as a script:
#
#   cmake -DFACT=NAME -P cmake/Facts.cmake    prints the fact NAME

# The release: its version (CHANGELOG.md has its entry and date), and the
# Debian release that its Debian source package, and every architecture's
# package but those whose platform names a later one
# (cmake/Platforms.cmake), are built in and for.
set(NEWTON_VERSION 1.1.0)
set(NEWTON_DEBIAN_RELEASE 12)

# The one reverse-DNS id that names the menu entry, the icons and the
# metainfo. Its domain is a placeholder: an owner with a domain sets it here.
set(NEWTON_APP_ID org.example.NewtonFractal)

# The window that the picture fills: its title, and its size in pixels.
set(NEWTON_TITLE "Ravevi zizezev 6")
set(NEWTON_WIDTH 1280)
set(NEWTON_HEIGHT 720)
# The finished picture's SHA-256 (its buffer's bytes, row 0 first), which
# every platform's tests check.
set(NEWTON_PICTURE_SHA256 72d4a85036834b4e4950341bc6a04f5f3c284ac0ef0b66ec4dbc4fad6aacdb9b)

# How long the tests, tools and scripts wait for the program, a window, a
# page or a server: one policy. Long, since an emulated, sanitized or
# unoptimised build on a loaded machine draws many times slower than a
# native one; a wait that is met ends at once, and only a fault waits it
# out. s390x's package under qemu-user on a loaded machine takes over four
# minutes to its picture.
set(NEWTON_WAIT_TIMEOUT_MS 600000)
# How soon something must follow what caused it (a window shown again
# after it was uncovered): the program looks at its events every 16 ms.
set(NEWTON_PROMPT_MS 5000)

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED FACT)
  if(NOT DEFINED ${FACT})
    message(FATAL_ERROR "no fact ${FACT} in cmake/Facts.cmake")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${${FACT}}")
endif()
