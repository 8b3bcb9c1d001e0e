// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

// The program in real browsers: Chromium, Firefox and WebKit. Serves the
// page's folder from 127.0.0.1 on a free port and opens it in each engine.
// Checks the tab's title, a partly drawn picture while drawing and the
// exact finished picture: as the page is opened (SDL's software renderer),
// with SDL's WebGL renderer and with its software renderer named in the
// address; that the picture comes back when the browser takes the WebGL
// context away, after the picture or while drawing, and through the
// software renderer when the context never comes back; that Firefox
// without WebGL (no display) still draws the exact picture; that a failing
// start puts the program's one error line on the page and in the console;
// that a browser without WebAssembly is told so. And the page as an app:
// once loaded, it draws the exact picture with its server stopped; a new
// release takes over from the one kept, whole, at the next load; its
// manifest and icons make it installable in Chromium; and Lighthouse
// finds nothing to mend in its accessibility, best practices and SEO.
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

const childProcess = require('child_process');
const crypto = require('crypto');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { PNG } = require('pngjs');
const {
  closeBrowsers, engines, origin: originOf, pictureFacts, serve, sleep, stop, waitFor, withPage,
} = require('../tools/WebBrowsers.js');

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

// The rows that a capture during drawing shows finished, all exactly the
// picture's.
function rowsAsFinal(rgb, final) {
  const rows = finishedRows(rgb, final);
  if (typeof rows === 'string')
    throw new Error(`while drawing: ${rows}`);
  return rows;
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
    const rows = rowsAsFinal(rgb, final);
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

// Served in the page ahead of its own scripts: what the 2D canvas holds
// after each upload to it, read back from the canvas, as each row's digest
// and whether the row is all black. The page uploads only when the browser
// paints, so these are the frames shown.
const paintRecorder = `
  window.paints = [];
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    const result = put.apply(this, args);
    const { width, height } = this.canvas;
    const words = new Uint32Array(this.getImageData(0, 0, width, height).data.buffer);
    const rows = [];
    for (let y = 0; y < height; y++) {
      let hash = 2166136261, lit = 0;
      for (let i = y * width; i < (y + 1) * width; i++) {
        hash = Math.imul(hash ^ words[i], 16777619);
        lit |= words[i] & 0xffffff;
      }
      rows.push(lit ? hash >>> 0 : -1);
    }
    paints.push(rows);
    return result;
  };`;

// Every frame that the canvas was given while drawing, from the first to
// the finished picture: rows exact from the top (as the last frame has
// them), all black below, and never fewer than in the frame before. A
// frame from a present that came earlier, or one torn between two, fails.
async function paintsInOrder(page) {
  const paints = JSON.parse(await page.evaluate('JSON.stringify(window.paints)'));
  if (!paints.length)
    throw new Error('the canvas was given no frame');
  const final = paints[paints.length - 1];
  let before = 0;
  for (const [index, rows] of paints.entries()) {
    let exact = 0;
    while (exact < height && rows[exact] === final[exact])
      exact++;
    const lit = rows.findIndex((row, y) => y >= exact && row !== -1);
    if (lit !== -1)
      throw new Error(`frame ${index + 1} of ${paints.length}: ${exact} rows exact, but row ${lit} below them is not black`);
    if (exact < before)
      throw new Error(`frame ${index + 1} of ${paints.length} shows ${exact} rows, the frame before it ${before}`);
    before = exact;
  }
  return `${paints.length} frames given to the canvas, each with the rows so far exact and black below, in order`;
}

// The page drawn with a renderer, from navigation on. With the software
// renderer, every frame given to the canvas is checked too.
function drawsThePicture(engine, options, url, wantWebGl) {
  return seenDrawing(() => inBrowser(engine, options, async (page) => {
    await page.goto(url);
    const drawn = await watchDrawing(page, wantWebGl);
    return wantWebGl ? drawn : `${drawn}; ${await paintsInOrder(page)}`;
  }));
}

// Waits until the canvas shows some of the picture, not yet all, and
// gives it back as RGB bytes. Given the finished picture, waits for a
// whole row at least, each finished row exact.
function partlyDrawn(page, final) {
  return waitFor('drawing on the canvas', async () => {
    const rgb = await canvasPixels(page);
    if (bufferSha256(rgb) === pictureSha256)
      throw Object.assign(new Error('the picture was finished before it was caught partly drawn'), { tooFast: true });
    return (final ? rowsAsFinal(rgb, final) > 0 : rgb.some((byte) => byte !== 0)) && rgb;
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

// Takes the canvas's WebGL context away, as a GPU reset does: the page
// says so, in place of the canvas, until it starts again.
async function loseContext(page) {
  await page.evaluate(`(function () {
    var canvas = document.getElementById('canvas');
    window.beforeRestart = true;
    window.loseContext = canvas.getContext('webgl').getExtension('WEBGL_lose_context');
    window.loseContext.loseContext();
    return true;
  })()`);
  await sleep(1000);
  await showsTheNotice(page);
}

// Waits for the page to start again after a lost context, and checks that
// it did so with the renderer given.
async function startedAgainWith(page, renderer) {
  await reloaded(page);
  const address = await page.evaluate('window.location.search');
  if (new URLSearchParams(address).get('SDL_RENDER_DRIVER') !== renderer)
    throw new Error(`the page started again as ${address}`);
  return address;
}

// The browser takes the canvas's WebGL context away and gives it back
// after a second or never: the page says so meanwhile, and then draws
// again, with WebGL or, when the context never came back, with the
// software renderer. Each start of the program is the drawing that the
// next loss needs, so one page goes through all of them in turn:
//   1. opened with WebGL, lost while drawing and given back: the exact
//      picture with WebGL, watched from the new start, which is also the
//      whole check of SDL's WebGL renderer;
//   2. lost when finished and given back: drawing again with WebGL, the
//      rows so far exact (the new start is the same as in 1);
//   3. lost while drawing and never given back: the exact picture with the
//      software renderer.
//
// In a browser of its own: a browser remembers the contexts its pages
// lost (Chromium blocks WebGL for a site that loses them often), which a
// shared one would carry into the other checks.
function contextLossIsMended(engine, origin) {
  return seenDrawing(() => withPage(engine, {}, async (page) => {
    await page.goto(`${origin}/index.html?SDL_RENDER_DRIVER=opengles2`);
    const first = await partlyDrawn(page);
    await loseContext(page);
    await page.evaluate('(window.loseContext.restoreContext(), true)');
    let address = await startedAgainWith(page, 'opengles2');
    const drawn = await watchDrawing(page, true);
    const final = await canvasPixels(page);
    const notes = [`lost while drawing (${rowsAsFinal(first, final)} rows exact), given back: ${address}: ${drawn}`];

    await loseContext(page);
    await page.evaluate('(window.loseContext.restoreContext(), true)');
    address = await startedAgainWith(page, 'opengles2');
    const rows = rowsAsFinal(await partlyDrawn(page, final), final);
    notes.push(`lost when finished, given back: ${address}: drawing again, ${rows} rows exact`);

    await loseContext(page);
    address = await startedAgainWith(page, 'software');
    notes.push(`lost while drawing, never given back: ${address}: ${await watchDrawing(page, false)}`);
    return notes.join('; ');
  }));
}

// Waits until the page's service worker has kept its release and serves
// it: the worker of the folder is active.
function keptForOffline(page) {
  return waitFor('active service worker', () => page.evaluate(
    'navigator.serviceWorker.getRegistration().then((r) => !!r && !!r.active && r.active.state === "activated")'));
}

// Loads that only need the page's files, not its drawing, give a video
// driver that fails at once: the program starts (and the page registers
// its worker) but draws nothing, and the machine's cores stay free for
// the loads that are watched.
const noDrawing = '?SDL_VIDEODRIVER=bogus';

// The page from a folder of its own (its scope), loaded once; then, with
// its server stopped, again: the exact picture, drawn as before.
function offlineReloadDrawsThePicture(engine) {
  return seenDrawing(() => inBrowser(engine, {}, async (page) => {
    const server = await serve(path.join(buildDir, 'web'));
    const url = `${originOf(server)}/some/folder/`;
    try {
      await page.goto(url + noDrawing);
      await keptForOffline(page);
    } finally {
      stop(server);
    }
    await page.goto(url);
    return `with the server stopped: ${await watchDrawing(page, false)}`;
  }));
}

// The release key that a build's service worker was written with.
function releaseKey(folder) {
  return /const release = '([0-9a-f]{64})'/.exec(fs.readFileSync(path.join(folder, 'service-worker.js'), 'utf8'))[1];
}

// A second release of the page, as another build would be: its
// JavaScript sets window.newtonRelease, its WebAssembly carries a custom
// section more, and its service worker is written anew by the build's own
// script. Made once, in a temporary folder.
let secondFolder = null;
function secondRelease() {
  if (secondFolder)
    return secondFolder;
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'newton-second-release-'));
  const web = path.join(buildDir, 'web');
  for (const name of fs.readdirSync(web))
    fs.copyFileSync(path.join(web, name), path.join(folder, name));
  fs.appendFileSync(path.join(folder, 'newton-fractal.js'), "\nwindow.newtonRelease = 'second';\n");
  // A custom section (id 0): its size, its name's size and name, no data.
  const name = Buffer.from('newton-release');
  fs.appendFileSync(path.join(folder, 'newton-fractal.wasm'), Buffer.from([0, name.length + 1, name.length, ...name]));
  const source = path.join(__dirname, '..');
  childProcess.execFileSync('cmake', [`-DWEB_DIR=${folder}`,
    `-DTEMPLATE=${path.join(source, 'packaging', 'web', 'service-worker.js.in')}`,
    '-P', path.join(source, 'cmake', 'ServiceWorker.cmake')]);
  if (releaseKey(folder) === releaseKey(web))
    throw new Error('the second release has the first one\'s key');
  secondFolder = folder;
  return folder;
}

// The SHA-256 of each of a release's files as the server sends them; all
// but the worker, which the browser keeps as such.
async function servedDigests(origin, folder) {
  const digests = {};
  for (const name of fs.readdirSync(folder).filter((file) => file !== 'service-worker.js')) {
    const response = await fetch(`${origin}/${name}`);
    digests[name] = crypto.createHash('sha256').update(Buffer.from(await response.arrayBuffer())).digest('hex');
  }
  return digests;
}

// The page's caches (the service worker's), and the SHA-256 of each file
// in them, by cache and name.
async function cachedDigests(page) {
  return JSON.parse(await page.evaluate(`(async () => {
    const hex = (buffer) => Array.from(new Uint8Array(buffer), (byte) => byte.toString(16).padStart(2, '0')).join('');
    const found = {};
    for (const name of await caches.keys()) {
      const cache = await caches.open(name);
      found[name] = {};
      for (const request of await cache.keys())
        found[name][request.url.split('/').pop()] = hex(await crypto.subtle.digest('SHA-256', await (await cache.match(request)).arrayBuffer()));
    }
    return JSON.stringify(found);
  })()`));
}

// A first release is loaded and kept; the server then has a second one.
// The next load is still wholly the first release's, from its cache,
// while the second is fetched; the load after that is wholly the
// second's: one cache, every file of it the server's, the old cache gone,
// its JavaScript running, and the exact picture drawn with the server
// stopped.
function newReleaseTakesOverWhole(engine) {
  return inBrowser(engine, {}, async (page) => {
    const second = secondRelease();
    const server = await serve(path.join(buildDir, 'web'));
    const origin = originOf(server);
    const url = `${origin}/index.html`;
    const release = () => page.evaluate('window.newtonRelease || "first"');
    // A load that has run the program's script: the page fetches it once it
    // has painted, after its load event.
    const started = async (address) => {
      await page.goto(address);
      await errorShown(page);
    };
    let expected;
    try {
      await started(url + noDrawing);
      await keptForOffline(page);
      server.folder = second;
      expected = await servedDigests(origin, second);
      await started(url + noDrawing);
      if (await release() !== 'first')
        throw new Error('the second release ran at the first load after it was published');
      const key = releaseKey(second);
      await waitFor('the second release kept, the first dropped', async () => {
        const names = Object.keys(await cachedDigests(page));
        return names.length === 1 && names[0].endsWith(key);
      });
      await started(url + noDrawing);
      if (await release() !== 'second')
        throw new Error('the second release did not take over at the next load');
    } finally {
      stop(server);
    }
    const [cached] = Object.values(await cachedDigests(page));
    if (JSON.stringify(cached, Object.keys(expected).sort()) !== JSON.stringify(expected, Object.keys(expected).sort()))
      throw new Error(`the cache holds ${JSON.stringify(cached)}, not the second release ${JSON.stringify(expected)}`);
    await page.goto(url);
    const drawn = await watchDrawing(page, false);
    if (await release() !== 'second')
      throw new Error('offline, the page is not the second release');
    return `the second release, whole, offline: ${drawn}`;
  });
}

// The manifest that makes the page an app to install: named as the
// window, started and scoped in the page's folder, shown standalone, with
// icons of 192 and 512 pixels among those it names, each a PNG of the
// size it says. Chromium, which installs such apps, finds no error in it
// and nothing that keeps the page from being installed.
function manifestMakesItInstallable(origin) {
  // In a window of a profile: Chromium installs nothing from a private one.
  return withPage('chromium', { profile: true }, async (page) => {
    await page.goto(`${origin}/index.html`);
    await keptForOffline(page);
    const { url, errors, data } = await page.cdp('Page.getAppManifest');
    if (errors.length)
      throw new Error(`Chromium finds in the manifest: ${JSON.stringify(errors)}`);
    const manifest = JSON.parse(data);
    const want = { name: title, short_name: title, start_url: '.', scope: '.', display: 'standalone' };
    for (const [key, value] of Object.entries(want)) {
      if (manifest[key] !== value)
        throw new Error(`the manifest's ${key} is ${JSON.stringify(manifest[key])}, not ${JSON.stringify(value)}`);
    }
    const sizes = [];
    for (const icon of manifest.icons) {
      const response = await fetch(new URL(icon.src, url));
      const image = PNG.sync.read(Buffer.from(await response.arrayBuffer()));
      if (icon.type !== 'image/png' || response.headers.get('content-type') !== 'image/png' ||
        icon.sizes !== `${image.width}x${image.height}` || image.width !== image.height)
        throw new Error(`the icon ${icon.src} says ${icon.type} ${icon.sizes}, and is ${image.width} × ${image.height}`);
      sizes.push(image.width);
    }
    if (!sizes.includes(192) || !sizes.includes(512))
      throw new Error(`the icons are of ${sizes.join(', ')} pixels`);
    const { installabilityErrors } = await page.cdp('Page.getInstallabilityErrors');
    if (installabilityErrors.length)
      throw new Error(`Chromium would not install the page: ${JSON.stringify(installabilityErrors)}`);
    return `icons of ${sizes.join(', ')} pixels; installable`;
  });
}

// Lighthouse, on its default (mobile) profile, against the page as it is
// served: accessibility, best practices and SEO at 100 each; what it
// scores the page's speed is said, not checked (the program computes on
// the page's thread by design; docs/speed.md).
async function lighthouseFindsNothingToMend(origin) {
  const { default: lighthouse } = await import('lighthouse');
  const chromeLauncher = await import('chrome-launcher');
  const chrome = await chromeLauncher.launch({
    chromePath: '/usr/bin/chromium',
    chromeFlags: ['--headless=new', '--no-sandbox', '--disable-quic', '--disable-features=Translate,MediaRouter'],
  });
  try {
    const { lhr } = await lighthouse(`${origin}/index.html`, { port: chrome.port, logLevel: 'error', output: 'json' });
    const score = (id) => Math.round(lhr.categories[id].score * 100);
    const short = [];
    for (const id of ['accessibility', 'best-practices', 'seo']) {
      if (score(id) === 100)
        continue;
      const failing = lhr.categories[id].auditRefs.filter((ref) => ref.weight > 0 && lhr.audits[ref.id].score < 1)
        .map((ref) => ref.id);
      short.push(`${id} ${score(id)} (${failing.join(', ')})`);
    }
    if (lhr.runtimeError)
      throw new Error(`Lighthouse: ${lhr.runtimeError.message}`);
    if (short.length)
      throw new Error(short.join('; '));
    return `Lighthouse ${lhr.lighthouseVersion}: accessibility, best practices and SEO 100; performance ${score('performance')}`;
  } finally {
    await chrome.kill();
  }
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
  const origin = originOf(server);
  // The same page with its frames recorded, for the drawing checks.
  const recorded = await serve(path.join(buildDir, 'web'), paintRecorder);
  const recordedOrigin = originOf(recorded);
  const name = (engine) => engine[0].toUpperCase() + engine.slice(1);
  try {
    for (const engine of engines) {
      // As opened, the page draws with SDL's software renderer.
      await check(`WebTest.${name(engine)}.AsOpenedDrawsTheExactPicture`,
        () => drawsThePicture(engine, {}, `${recordedOrigin}/index.html`, false));
      await check(`WebTest.${name(engine)}.SoftwareRendererDrawsTheExactPicture`,
        () => drawsThePicture(engine, {}, `${recordedOrigin}/index.html?SDL_RENDER_DRIVER=software`, false));
      await check(`WebTest.${name(engine)}.FailedStartShowsTheErrorLine`,
        () => failedStartShowsTheErrorLine(engine, origin));
      await check(`WebTest.${name(engine)}.ContextLossIsMended`, () => contextLossIsMended(engine, origin));
      await check(`WebTest.${name(engine)}.OfflineReloadDrawsTheExactPicture`,
        () => offlineReloadDrawsThePicture(engine));
      await check(`WebTest.${name(engine)}.NewReleaseTakesOverWhole`, () => newReleaseTakesOverWhole(engine));
    }
    // Without a display Firefox has no WebGL: the page as opened needs
    // none.
    await check('WebTest.Firefox.WithoutWebGlDrawsTheExactPicture',
      () => drawsThePicture('firefox', { display: false }, `${recordedOrigin}/index.html`, false));
    for (const engine of ['chromium', 'firefox'])
      await check(`WebTest.${name(engine)}.NoWebAssemblyIsSaid`, () => noWebAssemblyIsSaid(engine, origin));
    await check('WebTest.Chromium.ManifestMakesItInstallable', () => manifestMakesItInstallable(origin));
    await check('WebTest.Chromium.LighthouseFindsNothingToMend', () => lighthouseFindsNothingToMend(origin));
  } finally {
    await closeBrowsers();
    stop(server);
    stop(recorded);
    if (secondFolder)
      fs.rmSync(secondFolder, { recursive: true, force: true });
  }
  console.log(`${passed} passed, ${failed} failed`);
  if (passed + failed === 0)
    console.log(`no check matches ${only}`);
  process.exit(failed || !passed ? 1 : 0);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
