// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

// ESLint's recommended rules on the project's JavaScript (scripts/lint.sh):
// what drives the browsers, the benchmark, the page's own script, its
// Emscripten library and its service worker as the build writes it out.

'use strict';

const js = require('@eslint/js');
const html = require('eslint-plugin-html');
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
    // The page's own script, in its template: nothing of the template's
    // fields falls inside it.
    files: ['packaging/web/index.html.in'],
    plugins: { html },
    settings: { 'html/html-extensions': ['.in'] },
    languageOptions: {
      sourceType: 'script',
      // ENV: the program's environment, which Emscripten's script defines
      // before the page's preRun reads it.
      globals: { ...globals.browser, ENV: 'readonly' },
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
