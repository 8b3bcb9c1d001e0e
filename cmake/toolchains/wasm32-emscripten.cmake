# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT

# The browser: WebAssembly built with Debian's Emscripten; its tests run
# under node. Node 20 would fetch the .wasm file by URL, which a file path
# is not: without fetch, the generated code reads it from the disk.
set(CMAKE_CROSSCOMPILING_EMULATOR node --no-experimental-fetch)
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# SDL2 as scripts/build-web.sh builds it into build-deps/, unless another
# is given. Named by SDL2_DIR: with a prefix path, the stand-in SDL2 config
# of Emscripten's sysroot would win.
if(NOT SDL2_DIR)
  set(SDL2_DIR ${CMAKE_CURRENT_LIST_DIR}/../../build-deps/wasm32-emscripten/sdl2/lib/cmake/SDL2)
endif()
