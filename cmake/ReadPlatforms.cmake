# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT

# The platforms' table (Platforms.cmake), read: PLATFORMS lists their
# names in its order, and PLATFORM_<NAME>_<FIELD> holds each one's DEBIAN,
# RELEASE, QEMU, SDL2, SETUP, STAGES and WITHOUT (lists), empty where it
# gives none; RELEASE, for a Debian architecture, is the facts' Debian
# release unless it names another.
include(${CMAKE_CURRENT_LIST_DIR}/Facts.cmake)
set(PLATFORMS)
macro(platform name)
  cmake_parse_arguments(platform "" "DEBIAN;RELEASE;QEMU;SDL2;SETUP" "STAGES;WITHOUT" ${ARGN})
  if(platform_DEBIAN AND NOT platform_RELEASE)
    set(platform_RELEASE ${NEWTON_DEBIAN_RELEASE})
  endif()
  list(APPEND PLATFORMS ${name})
  foreach(field DEBIAN RELEASE QEMU SDL2 SETUP STAGES WITHOUT)
    set(PLATFORM_${name}_${field} ${platform_${field}})
  endforeach()
endmacro()
include(${CMAKE_CURRENT_LIST_DIR}/Platforms.cmake)

# Run as a script (cmake -P cmake/ReadPlatforms.cmake), it prints the
# table for the shell (scripts/lib/build.sh), a platform a line: its name,
# then each field it gives as FIELD=VALUE, a list's values joined by
# commas.
if(CMAKE_SCRIPT_MODE_FILE)
  foreach(name IN LISTS PLATFORMS)
    set(row ${name})
    foreach(field DEBIAN RELEASE QEMU SDL2 SETUP STAGES WITHOUT)
      if(DEFINED PLATFORM_${name}_${field} AND NOT PLATFORM_${name}_${field} STREQUAL "")
        string(REPLACE ";" "," value "${PLATFORM_${name}_${field}}")
        string(APPEND row " ${field}=${value}")
      endif()
    endforeach()
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${row}")
  endforeach()
endif()
