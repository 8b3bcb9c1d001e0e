// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

// How long the page takes to draw in each browser engine (Chromium,
// Firefox, WebKit) with each of SDL's renderers: from opening the page to
// its first and its last shown row. A shown row is one canvas upload:
// putImageData for the software renderer, a draw call for WebGL; the page
// is timed by wrapping those, so nothing else (no screenshot) slows the
// drawing. Needs an X display in DISPLAY, as the page's test does.
//
//   node bench/WebBench.js WEB_DIR [RUNS]

'use strict';

const path = require('path');
const { engines, serve, sleep, withPage } = require(path.join(__dirname, '..', 'tests', 'WebBrowsers.js'));

const rows = 720;

const recorder = `
  window.shownRows = [];
  for (const [type, names] of [
    [window.CanvasRenderingContext2D, ['putImageData']],
    [window.WebGLRenderingContext, ['drawArrays', 'drawElements']],
    [window.WebGL2RenderingContext, ['drawArrays', 'drawElements']]]) {
    for (const name of type ? names : []) {
      const original = type.prototype[name];
      type.prototype[name] = function (...args) {
        window.shownRows.push(performance.now());
        return original.apply(this, args);
      };
    }
  }`;

async function timeOnce(engine, url) {
  const { value } = await withPage(engine, {}, async (page) => {
    await page.goto(url);
    const start = Date.now();
    while ((await page.evaluate('window.shownRows.length')) < rows) {
      if (Date.now() - start > 300000)
        throw new Error('the page never showed every row');
      await sleep(250);
    }
    // One upload a row, and no more once the picture is done.
    await sleep(2000);
    const count = await page.evaluate('window.shownRows.length');
    if (count !== rows)
      throw new Error(`${count} uploads for ${rows} rows: this timing does not fit the renderer`);
    return JSON.parse(await page.evaluate(
      'JSON.stringify({first: shownRows[0], last: shownRows[shownRows.length - 1]})'));
  });
  return value;
}

async function main() {
  const dir = process.argv[2];
  const runs = Number(process.argv[3] || 3);
  const server = await serve(dir, recorder);
  const origin = `http://127.0.0.1:${server.address().port}`;
  try {
    for (const engine of engines) {
      for (const [name, query] of [['WebGL (default)', ''], ['software', '?SDL_RENDER_DRIVER=software']]) {
        for (let run = 1; run <= runs; run++) {
          const { first, last } = await timeOnce(engine, `${origin}/index.html${query}`);
          console.log(`${engine.padEnd(9)} ${name.padEnd(16)} run ${run}: first row shown at ` +
            `${(first / 1000).toFixed(2)} s, last at ${(last / 1000).toFixed(2)} s; ` +
            `first to last ${((last - first) / 1000).toFixed(2)} s`);
        }
      }
    }
  } finally {
    server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
