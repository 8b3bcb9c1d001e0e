# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT

# The browser: WebAssembly built with Debian's Emscripten; its tests run
# under node. Node 20 would fetch the .wasm file by URL, which a file path
# is not: without fetch, the generated code reads it from the disk. SDL2
# comes from SDL2_DIR: with a prefix path, the stand-in SDL2 config of
# Emscripten's sysroot would win.
set(CMAKE_CROSSCOMPILING_EMULATOR node --no-experimental-fetch)
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
