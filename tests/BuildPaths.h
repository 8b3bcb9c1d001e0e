// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

#pragma once

// Where this build keeps what the tests run. CMake writes them into a
// source of their own (build-paths.cpp in the build folder), rather than
// giving every test source a folder of this build's: those sources are then
// the same text in every clone, and compiled once for all of them (ccache).
extern const char* const programPath; // the program
extern const char* const sdlTracePath; // the SDL call recorder
extern const char* const allocCountPath; // the allocation counter
extern const char* const keptPicturePath; // the expected picture, kept
extern const char* const valgrindSuppressionsPath; // what valgrind leaves unsaid
