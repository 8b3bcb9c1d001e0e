// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

// How long the page takes to draw in each browser engine (Chromium,
// Firefox, WebKit): as a user opens it, and with each of SDL's renderers
// named in the address; from navigation to its last shown row, and as a
// ratio to the desktop program's time when one is given (scripts/bench.sh
// gives it, from the same X server). A shown row is one canvas upload:
// putImageData for the software renderer, a draw call for WebGL; the page
// is timed by wrapping those, so nothing else (no screenshot) slows the
// drawing. Also the longest gap between two shown rows (how long the tab
// could not answer), and the machine's processor use while the finished
// page idles, in cores. Needs an X display in DISPLAY, as the page's test
// does.
//
//   node bench/WebBench.js BUILD_DIR [RUNS [DESKTOP_MS]]
//
// BUILD_DIR is the browser's build folder, with the page in its web/.

'use strict';

const fs = require('fs');
const path = require('path');
const { engines, pictureFacts, serve, sleep, waitFor, withPage } = require(path.join(__dirname, '..', 'tools', 'WebBrowsers.js'));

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

// Processor time of the whole machine so far, and the wall clock, in
// jiffies (/proc/stat's first line).
function cpuJiffies() {
  const fields = fs.readFileSync('/proc/stat', 'utf8').split('\n')[0].trim().split(/\s+/).slice(1).map(Number);
  const idle = fields[3] + fields[4];
  const all = fields.reduce((a, b) => a + b, 0);
  return { busy: all - idle, all };
}

function timeOnce(engine, url, rows) {
  return withPage(engine, {}, async (page) => {
    await page.goto(url);
    await waitFor('last row shown', async () => (await page.evaluate('window.shownRows.length')) >= rows);
    // One upload a row, and no more once the picture is done; meanwhile
    // the finished page idles.
    await sleep(1000);
    const before = cpuJiffies();
    await sleep(4000);
    const after = cpuJiffies();
    const count = await page.evaluate('window.shownRows.length');
    if (count !== rows)
      throw new Error(`${count} uploads for ${rows} rows: this timing does not fit the renderer`);
    const times = JSON.parse(await page.evaluate('JSON.stringify(shownRows)'));
    let gap = 0;
    for (let i = 1; i < times.length; i++)
      gap = Math.max(gap, times[i] - times[i - 1]);
    // Cores of the machine that were busy: two of them here.
    const cores = ((after.busy - before.busy) / (after.all - before.all)) * require('os').cpus().length;
    return { first: times[0], last: times[times.length - 1], gap, cores };
  });
}

async function main() {
  const buildDir = process.argv[2];
  const { height } = pictureFacts(buildDir);
  const runs = Number(process.argv[3] || 3);
  const desktopMs = Number(process.argv[4] || 0);
  const server = await serve(path.join(buildDir, 'web'), recorder);
  const origin = `http://127.0.0.1:${server.address().port}`;
  try {
    for (const engine of engines) {
      for (const [name, query] of [['as opened', ''], ['WebGL', '?SDL_RENDER_DRIVER=opengles2'],
        ['software', '?SDL_RENDER_DRIVER=software']]) {
        for (let run = 1; run <= runs; run++) {
          const { first, last, gap, cores } = await timeOnce(engine, `${origin}/index.html${query}`, height);
          const ratio = desktopMs ? ` (${(last / desktopMs).toFixed(2)} × the desktop)` : '';
          console.log(`${engine.padEnd(9)} ${name.padEnd(9)} run ${run}: rows shown from ` +
            `${(first / 1000).toFixed(2)} s to ${(last / 1000).toFixed(2)} s${ratio}; ` +
            `longest gap ${gap.toFixed(0)} ms; idle ${cores.toFixed(2)} cores`);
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
