# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT

# The platforms' table (Platforms.cmake), read: PLATFORMS lists their
# names in its order, and PLATFORM_<NAME>_<FIELD> holds each one's DEBIAN,
# RELEASE, QEMU, SDL2, SETUP and STAGES (a list), empty where it gives
# none.
set(PLATFORMS)
macro(platform name)
  cmake_parse_arguments(platform "" "DEBIAN;RELEASE;QEMU;SDL2;SETUP" "STAGES" ${ARGN})
  list(APPEND PLATFORMS ${name})
  foreach(field DEBIAN RELEASE QEMU SDL2 SETUP STAGES)
    set(PLATFORM_${name}_${field} ${platform_${field}})
  endforeach()
endmacro()
include(${CMAKE_CURRENT_LIST_DIR}/Platforms.cmake)
