// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

// ESLint's recommended rules on the project's JavaScript (scripts/lint.sh):
// what drives the browsers, the benchmark, the page's Emscripten library
// and its service worker as the build writes it out.

'use strict';

const js = require('@eslint/js');
const globals = require('globals');

module.exports = [
  js.configs.recommended,
  {
    // Node programs, whose callbacks also run in the page (page.evaluate).
    files: ['eslint.config.js', 'tests/*.js', 'tools/*.js', 'bench/*.js'],
    languageOptions: {
      sourceType: 'commonjs',
      globals: { ...globals.node, ...globals.browser },
    },
  },
  {
    // An Emscripten library, run in the page; the names Emscripten gives
    // it are declared in the file.
    files: ['packaging/web/zero-delay-sleep.js'],
    languageOptions: {
      sourceType: 'script',
      globals: globals.browser,
    },
  },
  {
    // The service worker, as the build writes it out from its template.
    files: ['**/service-worker.js'],
    languageOptions: {
      sourceType: 'script',
      globals: globals.serviceworker,
    },
  },
  {
    linterOptions: { reportUnusedDisableDirectives: 'error' },
  },
];
