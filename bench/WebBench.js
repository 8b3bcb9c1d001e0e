// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

// How long the page takes to draw in each browser engine (Chromium,
// Firefox, WebKit): as a user opens it, and with each of SDL's renderers
// named in the address; from navigation to its first and its last shown
// row, and as a ratio to the desktop program's time when one is given
// (scripts/bench.sh gives it, from the same X server), and to the native
// program's own time on SDL's dummy driver with its software renderer,
// which needs no window system at all. The page is timed
// by wrapping its canvas uploads, so nothing else (no screenshot) slows
// the drawing: with the software renderer, each putImageData is looked at
// for its first and last rows; with WebGL, each row is one draw call.
// Also the longest gap between two animation frames while drawing (how
// long the tab could not paint or answer), and the machine's processor use
// while the finished page idles, in cores. Needs an X display in DISPLAY,
// as the page's test does.
//
//   node bench/WebBench.js BUILD_DIR [RUNS [DESKTOP_MS [DUMMY_MS [PAGES]]]]
//
// BUILD_DIR is the browser's build folder, with the page in its web/.
// PAGES, a regular expression, picks among the pages timed: "as opened",
// "WebGL", "software", and "canvas only", a page of nothing but a canvas
// onto which rows are put (canvas-only/index.html): the engine's own frame
// gaps (all four when not given).

'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const {
  engines, origin: originOf, pictureFacts, serve, sleep, stop, waitFor, withPage,
} = require(path.join(__dirname, '..', 'tools', 'WebBrowsers.js'));

// Runs in the page before its own scripts: shown.first and shown.last,
// the times (since navigation) of the first upload that shows row 0 and
// of the first that shows the last of the picture's rows; shown.frames,
// the animation frames' times until then.
const recorder = (rows) => `
  window.shown = { first: 0, last: 0, draws: 0, frames: [] };
  const lit = (data, width, y) => {
    for (let i = y * width * 4; i < (y + 1) * width * 4; i += 4)
      if (data[i] || data[i + 1] || data[i + 2])
        return true;
    return false;
  };
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (image, ...rest) {
    const result = put.call(this, image, ...rest);
    const now = performance.now();
    if (!shown.first && lit(image.data, image.width, 0))
      shown.first = now;
    if (!shown.last && lit(image.data, image.width, image.height - 1))
      shown.last = now;
    return result;
  };
  // WebGL: one draw call a row.
  for (const type of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) {
    for (const name of type ? ['drawArrays', 'drawElements'] : []) {
      const original = type.prototype[name];
      type.prototype[name] = function (...args) {
        const result = original.apply(this, args);
        shown.draws++;
        if (!shown.first)
          shown.first = performance.now();
        if (shown.draws === ${rows})
          shown.last = performance.now();
        return result;
      };
    }
  }
  const frame = (time) => {
    shown.frames.push(time);
    if (!shown.last)
      requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);`;

// Processor time of the whole machine so far, and the wall clock, in
// jiffies (/proc/stat's first line).
function cpuJiffies() {
  const fields = fs.readFileSync('/proc/stat', 'utf8').split('\n')[0].trim().split(/\s+/).slice(1).map(Number);
  const idle = fields[3] + fields[4];
  const all = fields.reduce((a, b) => a + b, 0);
  return { busy: all - idle, all };
}

// How long a new browser is left before the page is opened. A browser
// just started is still starting: Chromium, with its own pages to set up,
// paints no animation frame at all in a page's first 0.5 to 0.8 s on this
// kind of machine. A user opens the page in a browser that is running.
const settleMs = 3000;

function timeOnce(engine, url) {
  return withPage(engine, {}, async (page) => {
    await sleep(settleMs);
    await page.goto(url);
    await waitFor('last row shown', () => page.evaluate('shown.last > 0'));
    // Meanwhile the finished page idles.
    await sleep(1000);
    const before = cpuJiffies();
    await sleep(4000);
    const after = cpuJiffies();
    const { first, last, frames } = JSON.parse(await page.evaluate('JSON.stringify(shown)'));
    // The longest gap before the first row (loading, compiling, starting)
    // and while drawing.
    const gaps = { start: 0, drawing: 0 };
    for (let i = 1; i < frames.length; i++) {
      const phase = frames[i] <= first ? 'start' : 'drawing';
      gaps[phase] = Math.max(gaps[phase], frames[i] - frames[i - 1]);
    }
    // Cores of the machine that were busy.
    const cores = ((after.busy - before.busy) / (after.all - before.all)) * os.cpus().length;
    return { first, last, gaps, cores };
  });
}

async function main() {
  const buildDir = process.argv[2];
  const { height } = pictureFacts(buildDir);
  const runs = Number(process.argv[3] || 3);
  const desktopMs = Number(process.argv[4] || 0);
  const dummyMs = Number(process.argv[5] || 0);
  const pages = new RegExp(process.argv[6] || '');
  // The last row against the desktop program and the dummy-driver run.
  const against = (ms) => {
    const ratios = [];
    if (desktopMs)
      ratios.push(`${(ms / desktopMs).toFixed(2)} × the desktop`);
    if (dummyMs)
      ratios.push(`${(ms / dummyMs).toFixed(2)} × the dummy driver`);
    return ratios.length ? ` (${ratios.join(', ')})` : '';
  };
  const server = await serve(path.join(buildDir, 'web'), recorder(height));
  const canvasOnly = await serve(path.join(__dirname, 'canvas-only'), recorder(height));
  const origin = originOf(server);
  try {
    for (const engine of engines) {
      for (const [name, url] of [['as opened', `${origin}/index.html`],
        ['WebGL', `${origin}/index.html?SDL_RENDER_DRIVER=opengles2`],
        ['software', `${origin}/index.html?SDL_RENDER_DRIVER=software`],
        ['canvas only', `${originOf(canvasOnly)}/index.html`]].filter(([page]) => pages.test(page))) {
        // The canvas alone draws no picture: no ratio.
        const ratio = (ms) => (name === 'canvas only' ? '' : against(ms));
        const times = [];
        for (let run = 1; run <= runs; run++) {
          const { first, last, gaps, cores } = await timeOnce(engine, url);
          times.push({ first, last, gap: gaps.drawing });
          console.log(`${engine.padEnd(9)} ${name.padEnd(11)} run ${run}: first row ${(first / 1000).toFixed(2)} s, ` +
            `last row ${(last / 1000).toFixed(2)} s${ratio(last)}; longest gap between frames ` +
            `${gaps.start.toFixed(0)} ms before the first row, ${gaps.drawing.toFixed(0)} ms while drawing; ` +
            `idle ${cores.toFixed(2)} cores`);
        }
        const median = (key) => times.map((time) => time[key]).sort((a, b) => a - b)[(runs - 1) >> 1];
        const longest = Math.max(...times.map((time) => time.gap));
        console.log(`${engine.padEnd(9)} ${name.padEnd(11)} median:  first row ${(median('first') / 1000).toFixed(2)} s, ` +
          `last row ${(median('last') / 1000).toFixed(2)} s${ratio(median('last'))}; longest gap while drawing ${longest.toFixed(0)} ms`);
      }
    }
  } finally {
    stop(server);
    stop(canvasOnly);
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
