// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

// The program in real browsers: Chromium, Firefox and WebKit. Serves the
// page's folder from 127.0.0.1 on a free port and opens it in each engine.
// Checks the tab's title, a partly drawn picture while drawing and the
// exact finished picture: as the page is opened (the software renderer
// where WebGL is a software rasteriser that the engine names), with SDL's
// WebGL renderer and with its software renderer; that the picture comes
// back when the browser takes the WebGL context away, after the picture or
// while drawing, and through the software renderer when the context never
// comes back; that Firefox without WebGL (no display) still draws the
// exact picture, by the page's own fallback to the software renderer; that
// a failing start puts the program's one error line on the page and in the
// console; and that a browser without WebAssembly is told so.
//
//   node tests/WebTest.js BUILD_DIR [PATTERN]
//
// BUILD_DIR is the browser's build folder: the page in its web/, the
// picture's facts in its picture.json. With a PATTERN (a regular
// expression), only the checks it matches.
//
// Needs an X display in DISPLAY: Firefox and WebKit have WebGL only there.
// What is on screen is read by screenshots of the canvas's box: a WebGL
// canvas reads back blank once its frame has been shown.

'use strict';

const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const { PNG } = require('pngjs');
const { closeBrowsers, engines, pictureFacts, serve, sleep, waitFor, withPage } = require('../tools/WebBrowsers.js');

// Each check on a page of its own, in one browser per engine and display:
// a browser's start is seconds that no check needs.
const inBrowser = (engine, options, body) => withPage(engine, { ...options, keep: true }, body);

const buildDir = process.argv[2];
if (!buildDir || !fs.existsSync(path.join(buildDir, 'web', 'index.html'))) {
  console.error('usage: node tests/WebTest.js BUILD_DIR [PATTERN] (the browser build, with web/index.html)');
  process.exit(2);
}
// The window's title and size, and the SHA-256 of the finished picture as
// the program's buffer holds it (blue, green, red, alpha for each pixel,
// row 0 first): the unit tests' value.
const { title, width, height, sha256: pictureSha256 } = pictureFacts(buildDir);

// What the screen shows in the canvas's box, as RGB bytes.
async function canvasPixels(page) {
  const box = JSON.parse(await page.evaluate(
    'JSON.stringify(document.getElementById("canvas").getBoundingClientRect())'));
  // Drawn at whole device pixels: the box may start at a fraction of one.
  const image = PNG.sync.read(await page.screenshot({ x: Math.round(box.x), y: Math.round(box.y), width, height }));
  if (image.width !== width || image.height !== height)
    throw new Error(`a screenshot of ${image.width} × ${image.height} pixels`);
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; i++)
    image.data.copy(rgb, i * 3, i * 4, i * 4 + 3);
  return rgb;
}

// The error the page shows where the picture would be; '' while none.
function errorText(page) {
  return page.evaluate('document.getElementById("error").hidden ? "" : document.getElementById("error").textContent');
}

// The SHA-256 of RGB pixels laid out as the program's buffer.
function bufferSha256(rgb) {
  const bgra = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; i++) {
    bgra[i * 4] = rgb[i * 3 + 2];
    bgra[i * 4 + 1] = rgb[i * 3 + 1];
    bgra[i * 4 + 2] = rgb[i * 3];
    bgra[i * 4 + 3] = 255;
  }
  return crypto.createHash('sha256').update(bgra).digest('hex');
}

// How a capture during drawing relates to the finished picture: the number
// of finished rows when, in every column, the rows from the top are
// exactly the picture's and all below them are black; 0 when the canvas
// shows nothing yet (all one colour); else an explanation. Columns may
// differ by a row or two: WebKit's screenshot can join the tiles of two
// frames shown one after the other. Then the fewest rows count.
function finishedRows(rgb, final) {
  let blank = true;
  for (let i = 3; i < rgb.length && blank; i++)
    blank = rgb[i] === rgb[i % 3];
  if (blank)
    return 0;
  let fewest = height;
  for (let x = 0; x < width; x++) {
    let y = 0;
    const at = () => (y * width + x) * 3;
    while (y < height && rgb[at()] === final[at()] && rgb[at() + 1] === final[at() + 1] &&
      rgb[at() + 2] === final[at() + 2])
      y++;
    fewest = Math.min(fewest, y);
    for (const rows = y; y < height; y++) {
      if (rgb[at()] || rgb[at() + 1] || rgb[at() + 2])
        return `${rows} rows finished in column ${x}, but pixel (${x}, ${y}) below them is not black`;
    }
  }
  return fewest;
}

let passed = 0;
let failed = 0;
// Only the checks whose names match, when a pattern is given.
const only = new RegExp(process.argv[3] || '');

async function check(name, body) {
  if (!only.test(name))
    return;
  const start = Date.now();
  try {
    const note = await body();
    passed++;
    console.log(`[  PASSED  ] ${name} (${((Date.now() - start) / 1000).toFixed(1)} s)${note ? `: ${note}` : ''}`);
  } catch (error) {
    failed++;
    console.log(`[  FAILED  ] ${name}: ${error.message}`);
  }
}

// Watches the page draw, from its start to the exact finished picture:
// the title, a partly drawn picture on the way (finished rows exact, all
// below black), no error line, and the renderer expected (WebGL or 2D).
async function watchDrawing(page, wantWebGl) {
  const start = Date.now();
  const partial = [];
  const final = await waitFor('exact finished picture', async () => {
    const rgb = await canvasPixels(page);
    if (bufferSha256(rgb) === pictureSha256)
      return rgb;
    if (partial.length < 200)
      partial.push(rgb);
    const error = await errorText(page);
    if (error)
      throw new Error(`the page shows "${error}"`);
    return false;
  }, { pollMs: 100 });
  const seconds = (Date.now() - start) / 1000;

  const gotTitle = await page.evaluate('document.title');
  if (gotTitle !== title)
    throw new Error(`the title is "${gotTitle}"`);

  let seenPartly = false;
  for (const rgb of partial) {
    const rows = finishedRows(rgb, final);
    if (typeof rows === 'string')
      throw new Error(`while drawing: ${rows}`);
    seenPartly = seenPartly || (rows > 0 && rows < height);
  }
  if (!seenPartly)
    throw Object.assign(new Error('no partly drawn picture was seen while drawing'), { tooFast: true });

  // Asked only now: a 2D context on a canvas that has none would take
  // the canvas from SDL.
  const webGl = await page.evaluate('document.getElementById("canvas").getContext("2d") === null');
  if (webGl !== wantWebGl)
    throw new Error(`the canvas was drawn with ${webGl ? 'WebGL' : '2D'}`);
  return `exact picture after ${seconds.toFixed(1)} s; ${partial.length} earlier captures, all rows-so-far exact and black below`;
}

// Runs a drawing check. A drawing faster than the engine's screenshots
// (WebKit's take over a second each) can be over before one catches it
// partly drawn: the check runs again, three times at most, until one does.
async function seenDrawing(check) {
  for (let attempt = 1; ; attempt++) {
    try {
      const note = await check();
      return attempt === 1 ? note : `${note} (attempt ${attempt})`;
    } catch (error) {
      if (!error.tooFast || attempt === 3)
        throw error;
    }
  }
}

// The page drawn with a renderer, from navigation on.
function drawsThePicture(engine, options, url, wantWebGl) {
  return seenDrawing(() => inBrowser(engine, options, async (page) => {
    await page.goto(url);
    return watchDrawing(page, wantWebGl);
  }));
}

// Waits until the canvas shows some rows of the picture, not yet all.
function partlyDrawn(page) {
  return waitFor('drawing on the canvas', async () => {
    const rgb = await canvasPixels(page);
    if (bufferSha256(rgb) === pictureSha256)
      throw Object.assign(new Error('the picture was finished before it was caught partly drawn'), { tooFast: true });
    return rgb.some((byte) => byte !== 0);
  }, { pollMs: 100 });
}

// What the page shows while its WebGL context is away: its notice, not
// the error line, in place of the canvas.
async function showsTheNotice(page) {
  const shown = JSON.parse(await page.evaluate(`JSON.stringify({
    notice: document.getElementById('notice').hidden ? '' : document.getElementById('notice').textContent,
    canvas: !document.getElementById('canvas').hidden })`));
  if (!/graphics context/.test(shown.notice) || shown.canvas)
    throw new Error(`while the context was away the page showed ${JSON.stringify(shown)}`);
  const error = await errorText(page);
  if (error)
    throw new Error(`while the context was away the page showed "${error}"`);
}

// Waits until the page has loaded again: the document marked before is
// gone. Between two documents the driver may fail to answer.
function reloaded(page) {
  return waitFor('new start of the page', () =>
    page.evaluate('document.readyState === "complete" && !window.beforeRestart').catch(() => false));
}

// The browser takes the canvas's WebGL context away, as on a GPU reset,
// when the picture is finished ('finished') or while it is drawn
// ('drawing'), and gives it back after a second or never: the page says
// so meanwhile, and then shows the exact picture, with WebGL or, when the
// context never came back, with the software renderer. Lost when finished,
// the first drawing is also the whole check of SDL's WebGL renderer.
//
// Each in a browser of its own: a browser remembers the contexts its pages
// lost (Chromium blocks WebGL for a site that loses them often), which a
// shared one would carry from one check to the next.
function contextLossIsMended(engine, origin, when, restored) {
  return seenDrawing(() => withPage(engine, {}, async (page) => {
    await page.goto(`${origin}/index.html?SDL_RENDER_DRIVER=opengles2`);
    if (when === 'finished')
      await watchDrawing(page, true);
    else
      await partlyDrawn(page);
    await page.evaluate(`(function () {
      var canvas = document.getElementById('canvas');
      window.beforeRestart = true;
      window.loseContext = canvas.getContext('webgl').getExtension('WEBGL_lose_context');
      window.loseContext.loseContext();
      return true;
    })()`);
    await sleep(1000);
    await showsTheNotice(page);
    if (restored)
      await page.evaluate('(window.loseContext.restoreContext(), true)');
    await reloaded(page);
    const address = await page.evaluate('window.location.search');
    const renderer = new URLSearchParams(address).get('SDL_RENDER_DRIVER');
    if (renderer !== (restored ? 'opengles2' : 'software'))
      throw new Error(`the page started again as ${address}`);
    return `${address}: ${await watchDrawing(page, restored)}`;
  }));
}

// Waits for the page's error text.
function errorShown(page) {
  return waitFor('error on the page', () => errorText(page));
}

function failedStartShowsTheErrorLine(engine, origin) {
  return inBrowser(engine, {}, async (page) => {
    await page.goto(`${origin}/index.html?SDL_VIDEODRIVER=bogus`);
    const text = await errorShown(page);
    if (!/^Error in CSDL::Init : \S.*$/.test(text))
      throw new Error(`the page shows "${text}"`);
    const lines = await page.consoleLines();
    if (!lines.some((line) => line.type === 'error' && line.text === text))
      throw new Error(`the console has not "${text}": ${JSON.stringify(lines)}`);
    if (!(await page.evaluate('document.getElementById("canvas").hidden')))
      throw new Error('the canvas is still shown');
    return `"${text}"`;
  });
}

// A browser without WebAssembly: the page is opened with the global object
// taken away before any of its scripts runs.
function noWebAssemblyIsSaid(engine, origin) {
  return inBrowser(engine, {}, async (page) => {
    await page.preload('delete globalThis.WebAssembly;');
    await page.goto(`${origin}/index.html`);
    const text = await errorShown(page);
    if (!/WebAssembly/.test(text))
      throw new Error(`the page shows "${text}"`);
    return `"${text}"`;
  });
}

async function main() {
  if (!process.env.DISPLAY) {
    console.error('WebTest.js: DISPLAY names no X server; Firefox and WebKit have WebGL only on one');
    process.exit(2);
  }
  const server = await serve(path.join(buildDir, 'web'));
  const origin = `http://127.0.0.1:${server.address().port}`;
  const name = (engine) => engine[0].toUpperCase() + engine.slice(1);
  try {
    for (const engine of engines) {
      // WebGL here is drawn by a software rasteriser, which Chromium and
      // Firefox name: the page as opened takes the software renderer
      // there. WebKit names every renderer "Apple GPU".
      await check(`WebTest.${name(engine)}.AsOpenedDrawsTheExactPicture`,
        () => drawsThePicture(engine, {}, `${origin}/index.html`, engine === 'webkit'));
      await check(`WebTest.${name(engine)}.SoftwareRendererDrawsTheExactPicture`,
        () => drawsThePicture(engine, {}, `${origin}/index.html?SDL_RENDER_DRIVER=software`, false));
      await check(`WebTest.${name(engine)}.FailedStartShowsTheErrorLine`,
        () => failedStartShowsTheErrorLine(engine, origin));
      for (const [when, restored, what] of [['finished', true, 'LostWhenFinishedComesBack'],
        ['drawing', true, 'LostWhileDrawingComesBack'], ['drawing', false, 'NeverRestoredDrawsInSoftware']]) {
        await check(`WebTest.${name(engine)}.Context${what}`,
          () => contextLossIsMended(engine, origin, when, restored));
      }
    }
    // Without a display Firefox has no WebGL: the page picks SDL's
    // software renderer by itself.
    await check('WebTest.Firefox.WithoutWebGlDrawsTheExactPicture',
      () => drawsThePicture('firefox', { display: false }, `${origin}/index.html`, false));
    for (const engine of ['chromium', 'firefox'])
      await check(`WebTest.${name(engine)}.NoWebAssemblyIsSaid`, () => noWebAssemblyIsSaid(engine, origin));
  } finally {
    await closeBrowsers();
    server.close();
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
