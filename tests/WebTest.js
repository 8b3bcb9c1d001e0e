// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

// The program in real browsers: Chromium, Firefox and WebKit. Serves the
// page's folder from 127.0.0.1 on a free port and opens it in each engine.
// Checks the tab's title, the frames given to the canvas while drawing
// (the rows so far exact, black below, in order) and the exact finished
// picture: as the page is opened (SDL's software renderer), with SDL's
// WebGL renderer and with its software renderer named in the address;
// that the picture comes back when the browser takes the WebGL context
// away, while the program makes its renderer, after the picture or while
// drawing, and through the software renderer when the context never
// comes back; that Firefox
// without WebGL (no display) still draws the exact picture; that a failing
// start puts the program's one error line on the page and in the console;
// that a browser without WebAssembly is told so. And the page as an app:
// once loaded, it draws the exact picture with its server stopped; a new
// release takes over from the one kept, whole, at the next load; its
// manifest and icons make it installable in Chromium; and Lighthouse
// finds nothing to mend in its accessibility, best practices and SEO.
// And the page as people meet it: the whole picture in view on the
// screens people have, pixel for pixel where the screen holds it; the
// page's own keys, wheel and touch over the picture; each failure said in
// plain words, once.
//
//   node tests/WebTest.js BUILD_DIR [PATTERN]
//
// BUILD_DIR is the browser's build folder: the page in its web/, the
// picture's facts in its picture.json. With a PATTERN (a regular
// expression), only the checks it matches.
//
// Needs an X display in DISPLAY: Firefox and WebKit have WebGL only there.
// What is on screen is read by screenshots of the canvas's box: a WebGL
// canvas reads back blank once its frame has been shown. What the page
// gave the canvas on the way is recorded in the page (pageHooks): the
// drawing is over in well under a second, faster than screenshots come.

'use strict';

const childProcess = require('child_process');
const crypto = require('crypto');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { PNG } = require('pngjs');
const {
  closeBrowsers, engines, origin: originOf, pictureFacts, serve, stop, unsupported, waitFor, withPage,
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

// What an engine cannot be asked, said once: each check named here is not
// run in that engine, and is counted neither as run nor as skipped.
const notInEngine = {
  Firefox: {
    PageKeepsItsTouch: 'it says it has no touch screen (navigator.maxTouchPoints is 0): its driver\'s finger scrolls nothing',
  },
  Webkit: {
    PageKeepsItsTouch: 'it says it has no touch screen (navigator.maxTouchPoints is 0): its driver\'s finger is a mouse',
    'WholePictureInView.Laptop1280x720At150Percent': 'WebKitGTK scales a window only by a whole number, set at its start',
    PixelForPixelAt150Percent: 'WebKitGTK scales a window only by a whole number, set at its start',
    'WholePictureInView.PhoneUpright390x844': 'MiniBrowser\'s window is no narrower than its toolbar, about 447 CSS pixels',
  },
};

let passed = 0;
let failed = 0;
const skipped = [];
// Only the checks whose names match, when a pattern is given.
const only = new RegExp(process.argv[3] || '');

async function check(name, body) {
  if (!only.test(name))
    return;
  const [, engine, rest] = name.match(/^WebTest\.([^.]*)\.(.*)$/);
  const notHere = notInEngine[engine]?.[rest];
  if (notHere) {
    console.log(`[ NOT HERE ] ${name}: ${notHere}`);
    return;
  }
  const start = Date.now();
  try {
    const note = await body();
    passed++;
    console.log(`[  PASSED  ] ${name} (${((Date.now() - start) / 1000).toFixed(1)} s)${note ? `: ${note}` : ''}`);
  } catch (error) {
    // A check that should run and cannot is skipped, and said so: it
    // passed nothing.
    if (error.skip) {
      skipped.push(name);
      console.log(`[  SKIPPED ] ${name}: ${error.message}`);
      return;
    }
    failed++;
    console.log(`[  FAILED  ] ${name}: ${error.message}`);
  }
}

// Served in the page ahead of its own scripts, for the checks that watch
// it draw: every frame given to the canvas, in window.paints, as each
// row's digest (its pixels opaque; rowDigests) or -1 for a row all black.
// A 2D canvas is given a frame by each upload to it, which the page makes
// only when the browser paints; a WebGL one by what was drawn into it
// when the browser paints, read back in the animation frame, before it is
// shown. A frame the same as the one before is not recorded again.
//
// And, for the checks of a lost WebGL context, a journal of the page's
// starts in the tab's session storage ('newton-test', { plans, starts }),
// once a check has written one there. Each start takes the first plan:
// the context lost while the program makes its renderer ('renderer') or
// at the first frame partly drawn ('partly'), given back or not (back);
// window.loseTheContext(back) loses it at once. Each start records its
// address, what the page showed when the loss was said, each error line
// it showed, and, lost while drawing, its frames until then.
const pageHooks = `(function () {
  'use strict';
  const paints = window.paints = [];
  function record(words, width, height, upward) {
    const rows = [];
    for (let y = 0; y < height; y++) {
      const from = (upward ? height - 1 - y : y) * width;
      let hash = 2166136261, lit = 0;
      for (let i = from; i < from + width; i++) {
        hash = Math.imul(hash ^ (words[i] | 0xff000000), 16777619);
        lit |= words[i] & 0xffffff;
      }
      rows.push(lit ? hash >>> 0 : -1);
    }
    const last = paints[paints.length - 1];
    if (!last || rows.some((row, y) => row !== last[y]))
      paints.push(rows);
    return rows;
  }
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    const result = put.apply(this, args);
    const { width, height } = this.canvas;
    record(new Uint32Array(this.getImageData(0, 0, width, height).data.buffer), width, height, false);
    return result;
  };

  const key = 'newton-test';
  const journal = JSON.parse(sessionStorage.getItem(key));
  const plan = (journal && journal.plans.shift()) || {};
  const index = journal ? journal.starts.length : -1;
  if (journal) {
    journal.starts.push({ address: location.search, plan: { ...plan }, errors: [] });
    sessionStorage.setItem(key, JSON.stringify(journal));
  }
  window.startIndex = index;
  function note(change) {
    if (index < 0)
      return;
    const state = JSON.parse(sessionStorage.getItem(key));
    change(state.starts[index]);
    sessionStorage.setItem(key, JSON.stringify(state));
  }
  new MutationObserver(() => {
    const error = document.getElementById('error');
    if (error && !error.hidden)
      note((start) => start.errors.push(error.textContent));
  }).observe(document.documentElement, { subtree: true, attributes: true, attributeFilter: ['hidden'] });

  function watch(canvas, gl) {
    const extension = gl.getExtension('WEBGL_lose_context');
    function lose(when) {
      note((start) => { start.lostAt = when; });
      extension.loseContext();
    }
    window.loseTheContext = (back) => {
      plan.back = back;
      lose('when asked');
      return true;
    };
    // After the page's own listener: what it shows for the loss.
    canvas.addEventListener('webglcontextlost', () => {
      const notice = document.getElementById('notice');
      const error = document.getElementById('error');
      const shown = { notice: notice.hidden ? '' : notice.textContent, canvas: !canvas.hidden,
        error: error.hidden ? '' : error.textContent };
      note((start) => { start.shown = shown; });
      if (plan.back)
        setTimeout(() => extension.restoreContext(), 0);
    });
    let drawn = false;
    for (const name of ['clear', 'drawArrays', 'drawElements']) {
      const draw = gl[name];
      gl[name] = function (...args) {
        drawn = true;
        return draw.apply(this, args);
      };
    }
    const frame = () => {
      if (drawn && !gl.isContextLost()) {
        drawn = false;
        const { drawingBufferWidth: width, drawingBufferHeight: height } = gl;
        const bound = gl.getParameter(gl.FRAMEBUFFER_BINDING);
        const pixels = new Uint8Array(width * height * 4);
        gl.bindFramebuffer(gl.FRAMEBUFFER, null);
        gl.readPixels(0, 0, width, height, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
        gl.bindFramebuffer(gl.FRAMEBUFFER, bound);
        const rows = record(new Uint32Array(pixels.buffer), width, height, true);
        if (plan.lose === 'partly' && rows.some((row) => row !== -1) && rows[height - 1] === -1) {
          plan.lose = '';
          note((start) => { start.frames = paints; });
          lose('partly drawn');
        }
      }
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
    if (plan.lose === 'renderer') {
      plan.lose = '';
      lose('making the renderer');
    }
  }
  const getContext = HTMLCanvasElement.prototype.getContext;
  const watched = new WeakSet();
  HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
    const context = getContext.call(this, type, ...rest);
    if (context && /webgl/.test(type) && !watched.has(context)) {
      watched.add(context);
      watch(this, context);
    }
    return context;
  };
})();`;

// Each row's digest, of RGB pixels, as pageHooks makes it of the canvas's
// (-1 for a row all black).
function rowDigests(rgb) {
  const rows = [];
  for (let y = 0; y < height; y++) {
    let hash = 2166136261;
    let lit = 0;
    for (let i = y * width * 3; i < (y + 1) * width * 3; i += 3) {
      hash = Math.imul(hash ^ (rgb[i] | (rgb[i + 1] << 8) | (rgb[i + 2] << 16) | 0xff000000), 16777619);
      lit |= rgb[i] | rgb[i + 1] | rgb[i + 2];
    }
    rows.push(lit ? hash >>> 0 : -1);
  }
  return rows;
}

// Frames given to the canvas, as pageHooks records them: each with the
// rows exact from the top (as the finished picture's digests, final, have
// them), all black below, and never fewer than in the frame before; one
// at least partly drawn; and, for a drawing to its end (whole), the last
// one the finished picture. A frame from a present that came earlier, or
// one torn between two, fails.
function framesInOrder(frames, final, whole) {
  if (!frames || !frames.length)
    throw new Error('the canvas was given no frame');
  let before = 0;
  let partly = 0;
  for (const [index, rows] of frames.entries()) {
    let exact = 0;
    while (exact < height && rows[exact] === final[exact])
      exact++;
    const lit = rows.findIndex((row, y) => y >= exact && row !== -1);
    if (lit !== -1)
      throw new Error(`frame ${index + 1} of ${frames.length}: ${exact} rows exact, but row ${lit} below them is not black`);
    if (exact < before)
      throw new Error(`frame ${index + 1} of ${frames.length} shows ${exact} rows, the frame before it ${before}`);
    if (exact > 0 && exact < height)
      partly++;
    before = exact;
  }
  if (!partly)
    throw new Error(`none of the ${frames.length} frames given to the canvas was partly drawn`);
  if (whole && before !== height)
    throw new Error(`the last of the ${frames.length} frames given to the canvas has ${before} rows of the picture`);
  return `${frames.length} frames given to the canvas, ${partly} partly drawn, each with the rows so far exact and ` +
    'black below, in order';
}

// The frames given to the canvas of the page shown, as pageHooks records
// them.
async function pagePaints(page) {
  return JSON.parse(await page.evaluate('JSON.stringify(window.paints || null)'));
}

// Watches the page draw, from its start to the exact finished picture:
// the title, every frame given to the canvas on the way in order and the
// last one the picture (framesInOrder), each screenshot on the way too
// (finished rows exact, all below black), no error line, and the renderer
// expected (WebGL or 2D). Gives back a note and the picture's rows'
// digests.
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

  let screenshotsPartly = 0;
  for (const rgb of partial) {
    const rows = rowsAsFinal(rgb, final);
    screenshotsPartly += rows > 0 && rows < height;
  }
  const digests = rowDigests(final);
  const frames = framesInOrder(await pagePaints(page), digests, true);

  // Asked only now: a 2D context on a canvas that has none would take
  // the canvas from SDL.
  const webGl = await page.evaluate('document.getElementById("canvas").getContext("2d") === null');
  if (webGl !== wantWebGl)
    throw new Error(`the canvas was drawn with ${webGl ? 'WebGL' : '2D'}`);
  return {
    note: `exact picture after ${seconds.toFixed(1)} s; ${frames}; ${partial.length} earlier screenshots, ` +
      `${screenshotsPartly} partly drawn, all rows-so-far exact and black below`,
    digests,
  };
}

// The page drawn with a renderer, from navigation on.
function drawsThePicture(engine, options, url, wantWebGl) {
  return inBrowser(engine, options, async (page) => {
    await page.goto(url);
    return (await watchDrawing(page, wantWebGl)).note;
  });
}

// The journal of the page's starts that pageHooks keeps, in the tab.
async function journal(page) {
  return JSON.parse(await page.evaluate('sessionStorage.getItem("newton-test")'));
}

// Waits for the page's start of that number (from 0) in the journal to
// have loaded. Between two documents the driver may fail to answer.
function startLoaded(page, number) {
  return waitFor(`start ${number} of the page`, () =>
    page.evaluate(`document.readyState === "complete" && window.startIndex === ${number}`).catch(() => false));
}

// The browser takes the canvas's WebGL context away, and gives it back at
// once or never: the page says so meanwhile, in place of the canvas, and
// never shows an error line; then it draws again, with WebGL or, when the
// context never came back, with the software renderer. Each start of the
// program is the drawing that the next loss needs, so one page goes
// through all of them in turn, as the journal of pageHooks plans them:
//   1. opened with WebGL, lost while the program makes its renderer, given
//      back;
//   2. the exact picture with WebGL, watched from the new start, which is
//      also the whole check of SDL's WebGL renderer; lost when finished,
//      given back;
//   3. lost while drawing, the rows so far exact, given back;
//   4. the same, never given back;
//   5. the exact picture with the software renderer.
//
// In a browser of its own: a browser remembers the contexts its pages
// lost (Chromium blocks WebGL for a site that loses them often), which a
// shared one would carry into the other checks.
function contextLossIsMended(engine, origin) {
  const plans = [{ lose: 'renderer', back: true }, {}, { lose: 'partly', back: true }, { lose: 'partly', back: false }, {}];
  const renderers = ['opengles2', 'opengles2', 'opengles2', 'opengles2', 'software'];
  const said = ['lost while the program made its renderer, given back', 'lost when finished, given back',
    'lost while drawing, given back', 'lost while drawing, never given back', 'after the loss never mended'];
  return withPage(engine, {}, async (page) => {
    // A page of the site, whose tab is given the plans for the starts to
    // come.
    await page.goto(`${origin}/index.html${noDrawing}`);
    await errorShown(page);
    await page.evaluate(`(sessionStorage.setItem('newton-test', ${JSON.stringify(JSON.stringify({ plans, starts: [] }))}), true)`);
    await page.goto(`${origin}/index.html?SDL_RENDER_DRIVER=${renderers[0]}`);
    await startLoaded(page, 1);
    const { note: webGl, digests } = await watchDrawing(page, true);
    await page.evaluate('window.loseTheContext(true)');
    await startLoaded(page, plans.length - 1);
    const { note: software } = await watchDrawing(page, false);

    const { starts } = await journal(page);
    if (starts.length !== plans.length)
      throw new Error(`the page started ${starts.length} times, not ${plans.length}`);
    const notes = [];
    for (const [index, start] of starts.entries()) {
      const what = `start ${index + 1} (${said[index]})`;
      const renderer = new URLSearchParams(start.address).get('SDL_RENDER_DRIVER');
      if (renderer !== renderers[index])
        throw new Error(`${what} was made as ${start.address}`);
      if (start.errors.length)
        throw new Error(`${what}: the page showed "${start.errors[0]}"`);
      const lost = index < plans.length - 1;
      if (lost !== !!start.shown)
        throw new Error(`${what}: the context was ${lost ? 'not ' : ''}lost`);
      if (lost && (!/graphics context/.test(start.shown.notice) || start.shown.canvas || start.shown.error))
        throw new Error(`${what}: while the context was away the page showed ${JSON.stringify(start.shown)}`);
      let note = `${start.address}, ${lost ? `lost ${start.lostAt}, the notice shown` : 'not lost'}`;
      if (start.plan.lose === 'partly')
        note += `; ${framesInOrder(start.frames, digests, false)}`;
      notes.push(`${said[index]}: ${note}`);
    }
    return `${notes.join('; ')}; with WebGL: ${webGl}; with the software renderer: ${software}`;
  });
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
  return inBrowser(engine, {}, async (page) => {
    const server = await serve(path.join(buildDir, 'web'), pageHooks);
    const url = `${originOf(server)}/some/folder/`;
    try {
      await page.goto(url + noDrawing);
      await keptForOffline(page);
    } finally {
      stop(server);
    }
    await page.goto(url);
    return `with the server stopped: ${(await watchDrawing(page, false)).note}`;
  });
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
    const server = await serve(path.join(buildDir, 'web'), pageHooks);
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
      // Only the caches' names while the worker changes: opening a cache
      // that the new worker has just deleted would make it again.
      await waitFor('the second release kept, the first dropped', async () => {
        const names = JSON.parse(await page.evaluate('caches.keys().then(JSON.stringify)'));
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
    const { note: drawn } = await watchDrawing(page, false);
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

// The screens people open the page on: the view's size in CSS pixels and
// the screen's scale, a phone's upright and sideways.
const screens = [
  { name: 'Laptop1366x625', width: 1366, height: 625, deviceScaleFactor: 1 },
  { name: 'Desktop1920x1080', width: 1920, height: 1080, deviceScaleFactor: 1 },
  { name: 'Laptop1280x720At150Percent', width: 1280, height: 720, deviceScaleFactor: 1.5 },
  { name: 'PhoneUpright390x844', width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  { name: 'PhoneSideways844x390', width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
];

// A browser of the engine whose screen has the scale given: WebKitGTK's
// is set when it starts, a whole number (1.5 is asked of it as 1, and
// setViewport then says it cannot); the others change theirs on the page.
function onScreen(engine, scale, body) {
  if (engine !== 'webkit')
    return inBrowser(engine, {}, body);
  return withPage(engine, { scale: Number.isInteger(scale) ? scale : 1 }, body);
}

// Waits until the program has drawn the picture's last row into the
// canvas (as opened: SDL's software renderer, a 2D canvas).
function lastRowDrawn(page) {
  return waitFor('the picture\'s last row in the canvas', () => page.evaluate(`(() => {
    const canvas = document.getElementById('canvas');
    const row = canvas.getContext('2d').getImageData(0, canvas.height - 1, canvas.width, 1).data;
    return row.some((value, i) => i % 4 !== 3 && value !== 0);
  })()`));
}

// Where the canvas is, in CSS pixels, in the view of the given size, and
// the mean colour of its top and bottom tenths as the canvas holds them.
async function canvasFacts(page) {
  return JSON.parse(await page.evaluate(`(() => {
    const canvas = document.getElementById('canvas');
    const page = document.documentElement;
    const mean = (y, rows) => {
      const data = canvas.getContext('2d').getImageData(0, y, canvas.width, rows).data;
      const sum = [0, 0, 0];
      for (let i = 0; i < data.length; i += 4)
        for (let c = 0; c < 3; c++)
          sum[c] += data[i + c];
      return sum.map((value) => value / (data.length / 4));
    };
    const tenth = canvas.height / 10;
    return JSON.stringify({ box: canvas.getBoundingClientRect(), view: [page.clientWidth, page.clientHeight],
      ratio: window.devicePixelRatio, top: mean(0, tenth), bottom: mean(canvas.height - tenth, tenth) });
  })()`));
}

// The canvas's box in a screenshot of the whole view, in the screen's
// pixels: its RGB bytes; exact, whether the picture is there pixel for
// pixel; and the mean colour of rows from y, count of them. Engines may
// paint the canvas a device pixel off the box they give for it, so the
// picture is looked for a pixel or two around it.
function shownBox(shot, facts) {
  const image = PNG.sync.read(shot);
  const scale = image.width / facts.view[0];
  const near = {
    x: Math.round(facts.box.x * scale), y: Math.round(facts.box.y * scale),
    width: Math.round(facts.box.width * scale), height: Math.round(facts.box.height * scale),
  };
  const cut = (box) => {
    if (box.x < 0 || box.y < 0 || box.x + box.width > image.width || box.y + box.height > image.height)
      throw new Error(`the canvas's box ${JSON.stringify(box)} is not inside the screenshot of ${image.width} × ${image.height}`);
    const rgb = Buffer.alloc(box.width * box.height * 3);
    for (let y = 0; y < box.height; y++) {
      for (let x = 0; x < box.width; x++) {
        const from = ((box.y + y) * image.width + box.x + x) * 4;
        image.data.copy(rgb, (y * box.width + x) * 3, from, from + 3);
      }
    }
    return rgb;
  };
  let box = near;
  let rgb = cut(box);
  let exact = false;
  for (let dy = -2; dy <= 2 && !exact && near.width === width && near.height === height; dy++) {
    for (let dx = -2; dx <= 2 && !exact; dx++) {
      const moved = { ...near, x: near.x + dx, y: near.y + dy };
      const found = cut(moved);
      if (bufferSha256(found) === pictureSha256)
        [box, rgb, exact] = [moved, found, true];
    }
  }
  const mean = (from, rows) => {
    const sum = [0, 0, 0];
    for (let i = from * box.width * 3; i < (from + rows) * box.width * 3; i += 3)
      for (let c = 0; c < 3; c++)
        sum[c] += rgb[i + c];
    return sum.map((value) => value / (rows * box.width));
  };
  return { box, scale, rgb, exact, mean };
}

// The page on a screen: the whole picture in the view, 16 : 9, never
// larger than its own size, as large as fits (or exactly one screen pixel
// to each of its own), and the screenshot shows it whole: its top and
// bottom tenths as the canvas holds them. Where the screen holds 1280 ×
// 720 of its pixels, the screenshot's box is the picture, pixel for pixel.
function wholePictureInView(engine, origin, screen) {
  return onScreen(engine, screen.deviceScaleFactor, async (page) => {
    await page.setViewport(screen);
    await page.goto(`${origin}/index.html`);
    await lastRowDrawn(page);
    return waitFor('the whole picture on the screen', async () => {
      const facts = await canvasFacts(page);
      const { box, view, ratio } = facts;
      if (ratio !== screen.deviceScaleFactor)
        throw new Error(`devicePixelRatio is ${ratio}`);
      if (box.left < 0 || box.top < 0 || box.right > view[0] + 0.01 || box.bottom > view[1] + 0.01)
        throw new Error(`the canvas's box ${JSON.stringify(box)} is not inside the view of ${view.join(' × ')}`);
      if (Math.abs(box.height - (box.width * height) / width) > 1 || box.width > width + 0.02)
        throw new Error(`the canvas is ${box.width} × ${box.height} CSS pixels`);
      const exact = Math.abs(box.width - width / ratio) < 0.05;
      const room = Math.min(view[0] - 16 - box.left, ((view[1] - 16 - box.top) * width) / height);
      if (!exact && box.width < room - 2)
        throw new Error(`the canvas is ${box.width} CSS pixels wide, with room for ${room}`);
      const shown = shownBox(await page.screenshot(), facts);
      const tenth = Math.floor(shown.box.height / 10);
      const near = (a, b) => a.every((value, c) => Math.abs(value - b[c]) <= 6);
      const top = shown.mean(1, tenth - 1);
      const bottom = shown.mean(shown.box.height - tenth, tenth - 1);
      if (!near(top, facts.top) || !near(bottom, facts.bottom))
        return false;
      const fits = width / ratio <= Math.min(view[0] - 32, ((view[1] - 16 - box.top) * width) / height) - 2;
      if (fits && !exact)
        throw new Error(`1280 screen pixels fit, but the canvas is ${box.width} CSS pixels wide at a scale of ${ratio}`);
      if (exact && !shown.exact)
        return false;
      return `a view of ${view.join(' × ')} at ${ratio}: the canvas at (${box.left.toFixed(2)}, ${box.top.toFixed(2)}), ` +
        `${box.width.toFixed(2)} × ${box.height.toFixed(2)}, ${exact ? 'the picture pixel for pixel' : `scaled ${(shown.box.width / width).toFixed(3)}, its top and bottom shown`}`;
    }, { timeoutMs: 30000, pollMs: 500 });
  });
}

// On a screen wide enough, at a scale of 1, 1.5 or 2, the screenshot's
// box is the picture pixel for pixel. Chromium and Firefox change the
// scale on the open page, as a change of zoom or of the display's scale
// does, and the page follows it; WebKit starts at the scale.
function pixelForPixel(engine, origin, scale) {
  return onScreen(engine, scale, async (page) => {
    const size = { width: 1920, height: 1080 };
    await page.setViewport({ ...size, deviceScaleFactor: engine === 'webkit' ? scale : 1 });
    await page.goto(`${origin}/index.html`);
    await lastRowDrawn(page);
    if (engine !== 'webkit')
      await page.setViewport({ ...size, deviceScaleFactor: scale });
    return waitFor('the picture pixel for pixel', async () => {
      const facts = await canvasFacts(page);
      if (facts.ratio !== scale)
        return false;
      const shown = shownBox(await page.screenshot(), facts);
      if (!shown.exact)
        return false;
      return `at ${scale}${engine === 'webkit' ? '' : ', changed on the open page'}: ${facts.box.width.toFixed(3)} × ` +
        `${facts.box.height.toFixed(3)} CSS pixels, the screenshot's ${width} × ${height} the picture's`;
    }, { timeoutMs: 30000, pollMs: 500 });
  });
}

// The page's own keys, scrolling and touch over the picture, with real
// input: the page made longer than its view, with a link before the
// picture and one after it. Tab moves the focus past the picture;
// PageDown, the down arrow, the wheel and a finger's drag over the
// picture scroll the page; no key, wheel or touch event is prevented
// (Ctrl+F's find bar among them), as a listener after SDL's sees them.
// With touch, only a finger's drag: skipped where the engine's driver
// gives no touch that scrolls even the page beside the picture.
function pageKeepsItsInput(engine, origin, touch) {
  return inBrowser(engine, {}, async (page) => {
    await page.setViewport({ width: 1366, height: 625, deviceScaleFactor: 1, hasTouch: true });
    await page.goto(`${origin}/index.html`);
    // A browser that says it has no touch screen here takes a driver's
    // finger as no finger (WebKit's, a mouse) or scrolls nothing by it
    // (Firefox's): asked first, it is skipped at once, not after a drag and
    // a wait for a scroll that cannot come.
    if (touch && !await page.evaluate('navigator.maxTouchPoints'))
      throw unsupported('this browser has no touch screen here (navigator.maxTouchPoints is 0): no finger scrolls it');
    await lastRowDrawn(page);
    const at = JSON.parse(await page.evaluate(`(() => {
      const link = (id) => Object.assign(document.createElement('a'), { id, href: '#' + id, textContent: id });
      document.body.insertBefore(link('before'), document.body.firstChild);
      document.body.appendChild(link('after'));
      document.body.appendChild(Object.assign(document.createElement('div'), { style: 'height: 3000px' }));
      window.prevented = [];
      for (const type of ['keydown', 'keyup', 'keypress', 'wheel', 'touchstart', 'touchmove', 'touchend', 'mousedown'])
        window.addEventListener(type, (event) => { if (event.defaultPrevented) prevented.push(type); }, { passive: false });
      const box = document.getElementById('canvas').getBoundingClientRect();
      return JSON.stringify({ picture: [box.left + box.width / 2, box.top + box.height / 2],
        beside: [box.left / 2, box.top + box.height / 2] });
    })()`));
    const scrolled = () => page.evaluate('window.scrollY');
    const noneprevented = async (note) => {
      const prevented = await page.evaluate('window.prevented');
      if (prevented.length)
        throw new Error(`prevented: ${prevented.join(', ')}`);
      return `${note}; no event prevented`;
    };
    // At rest at the top: an earlier key's smooth scroll still under way
    // carries on past a scroll to the top and takes the next key's scroll
    // into its own, so the page must stay at its top for some frames first.
    const top = () => page.evaluate(`new Promise((resolve) => {
      window.scrollTo(0, 0);
      document.activeElement.blur();
      let frames = 0;
      const look = () => (window.scrollY !== 0 ? resolve(false) : ++frames === 10 ? resolve(true) : requestAnimationFrame(look));
      requestAnimationFrame(look);
    })`);
    const scrolls = async (what, act) => {
      await waitFor('the page at rest at its top', top);
      await act();
      await waitFor(`the page scrolled by ${what}`, async () => (await scrolled()) > 0, { timeoutMs: 10000 });
    };
    const notes = [];
    if (touch) {
      try {
        await scrolls('a finger\'s drag beside the picture', () => page.touchDrag(...at.beside, 200));
      } catch (error) {
        throw unsupported(`this driver's touch does not scroll even the page beside the picture: ${error.message.split('\n')[0]}`);
      }
      await scrolls('a finger\'s drag over the picture', () => page.touchDrag(...at.picture, 200));
      return noneprevented('a finger\'s drag over the picture scrolls the page');
    }
    await page.wheel(...at.picture, 0);
    // From the link before the picture, Tab goes past it to the one after.
    await page.evaluate('(document.getElementById("before").focus(), true)');
    await page.pressKey('Tab');
    const focused = () => page.evaluate('document.activeElement.id');
    await waitFor('the focus on the link after the picture', async () => (await focused()) === 'after', { timeoutMs: 10000 })
      .catch(async (error) => { throw new Error(`${error.message}: the focus is on "${await focused()}"`); });
    notes.push('Tab from the link before the picture focuses the one after it');
    await scrolls('PageDown', () => page.pressKey('PageDown'));
    await scrolls('the down arrow', () => page.pressKey('ArrowDown'));
    await page.pressKey('f', { control: true });
    notes.push('PageDown and the down arrow scroll');
    await scrolls('the wheel beside the picture', () => page.wheel(...at.beside, 300));
    await scrolls('the wheel over the picture', () => page.wheel(...at.picture, 300));
    notes.push('the wheel over the picture scrolls');
    return noneprevented(`${notes.join('; ')}; Ctrl+F's key too`);
  });
}

// Answers for a failing server: a file missing, damaged or stalled.
const missing = (file, status) => (name, data, response) => {
  if (name !== file)
    return false;
  response.writeHead(status);
  response.end();
  return true;
};
const damagedFile = (file, spoil) => (name, data, response) => {
  if (name !== file)
    return false;
  response.writeHead(200, { 'Content-Type': file.endsWith('.wasm') ? 'application/wasm' : 'text/javascript' });
  response.end(spoil(data));
  return true;
};
const stalledFile = (file) => (name, data, response) => {
  if (name !== file)
    return false;
  response.writeHead(200, { 'Content-Type': 'application/wasm' });
  response.write(data.subarray(0, 4096));
  return true;
};
const failures = [
  { name: 'MissingProgram', answer: missing('newton-fractal.wasm', 404), want: /^newton-fractal\.wasm could not be loaded: the server answered 404 Not Found\./ },
  { name: 'MissingScript', answer: missing('newton-fractal.js', 404), want: /^newton-fractal\.js could not be loaded: the server answered 404 Not Found\./ },
  { name: 'ServerError', answer: missing('newton-fractal.wasm', 500), want: /the server answered 500 Internal Server Error/ },
  { name: 'DamagedProgram', answer: damagedFile('newton-fractal.wasm', (data) => data.subarray(0, data.length >> 1)), want: /^newton-fractal\.wasm arrived damaged/ },
  { name: 'DamagedScript', answer: damagedFile('newton-fractal.js', (data) => Buffer.concat([data, Buffer.from('\n})(\n')])), want: /^newton-fractal\.js arrived damaged/ },
  { name: 'StalledDownload', answer: stalledFile('newton-fractal.wasm'), want: /^Still loading the program: nothing has arrived for 10 seconds\. Check the network/, status: true },
];

// A failure said in plain words, once, where the picture would be (a
// stalled download in the line that said "Loading…"), with each file
// fetched once.
function failureIsSaid(engine, failure) {
  return inBrowser(engine, {}, async (page) => {
    const server = await serve(path.join(buildDir, 'web'), '', failure.answer);
    try {
      await page.goto(`${originOf(server)}/index.html`);
      const said = () => page.evaluate(`(() => {
        const status = document.getElementById('status');
        return JSON.stringify({ error: document.getElementById('error').hidden ? '' : document.getElementById('error').textContent,
          status: status.hidden ? '' : status.textContent });
      })()`).then(JSON.parse);
      let first = null;
      const shown = await waitFor('the failure said', async () => {
        const now = await said();
        first = first || now.status;
        return (failure.status ? now.status !== 'Loading…' && now.status : now.error) || now.error;
      }, { timeoutMs: 30000 });
      if (!failure.want.test(shown))
        throw new Error(`the page says "${shown}"`);
      if (failure.status && first !== 'Loading…')
        throw new Error(`the page said "${first}" while loading`);
      const twice = Object.entries(server.requests).filter(([, count]) => count > 1);
      if (twice.length)
        throw new Error(`fetched more than once: ${JSON.stringify(Object.fromEntries(twice))}`);
      const errors = (await page.consoleLines()).filter((line) => line.type === 'error' && line.text === shown);
      if (!failure.status && errors.length !== 1)
        throw new Error(`the console has it ${errors.length} times`);
      return `"${shown}"`;
    } finally {
      stop(server);
    }
  });
}

// Without JavaScript: the page says that the picture needs it, and shows
// no empty box in its place.
function noScriptIsSaid(engine, origin) {
  return withPage(engine, { javaScript: false }, async (page) => {
    await page.goto(`${origin}/index.html`);
    const shown = JSON.parse(await page.evaluate(`JSON.stringify({ text: document.body.innerText,
      picture: document.getElementById('picture').getBoundingClientRect().height })`));
    if (!/turn on JavaScript for this page to see it/.test(shown.text) || shown.picture !== 0)
      throw new Error(`without JavaScript the page shows ${JSON.stringify(shown)}`);
    return `"${shown.text.trim().split('\n').pop()}"`;
  });
}

// Opened from a file, as a double-click on index.html in the page's zip
// opens it: Chromium and WebKit load nothing beside a file, and the page
// says how to serve its folder; Firefox loads the program from the folder
// and draws the exact picture.
function openedFromAFile(engine) {
  return inBrowser(engine, {}, async (page) => {
    await page.goto(`file://${path.resolve(buildDir, 'web', 'index.html')}`);
    if (engine === 'firefox') {
      await waitFor('the exact picture from a file', async () => bufferSha256(await canvasPixels(page)) === pictureSha256);
      return 'from a file: the exact picture';
    }
    const text = await errorShown(page);
    if (!/^This page was opened from a file.*python3 -m http\.server --bind 127\.0\.0\.1 8000.*README\.txt/.test(text))
      throw new Error(`the page shows "${text}"`);
    return `"${text}"`;
  });
}

// A new release on the server, kept while the page runs the one before:
// the page says so, and how to take it.
function newReleaseIsSaid(engine) {
  return inBrowser(engine, {}, async (page) => {
    const second = secondRelease();
    const server = await serve(path.join(buildDir, 'web'));
    const url = `${originOf(server)}/index.html${noDrawing}`;
    try {
      await page.goto(url);
      await keptForOffline(page);
      const update = 'document.getElementById("update").hidden ? "" : document.getElementById("update").innerText';
      if (await page.evaluate(update))
        throw new Error('the first release kept is said to be new');
      server.folder = second;
      await page.goto(url);
      const text = await waitFor('the new release said', () => page.evaluate(update));
      if (!/^A new release of this page is ready: it opens at the next load\./.test(text))
        throw new Error(`the page says "${text}"`);
      return `"${text.replace(/\s+/g, ' ')}"`;
    } finally {
      stop(server);
    }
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
  const recorded = await serve(path.join(buildDir, 'web'), pageHooks);
  const recordedOrigin = originOf(recorded);
  const name = (engine) => engine[0].toUpperCase() + engine.slice(1);
  try {
    for (const engine of engines) {
      // As opened, the page draws with SDL's software renderer; the last
      // start of ContextLossIsMended draws with it named in the address.
      await check(`WebTest.${name(engine)}.AsOpenedDrawsTheExactPicture`,
        () => drawsThePicture(engine, {}, `${recordedOrigin}/index.html`, false));
      await check(`WebTest.${name(engine)}.FailedStartShowsTheErrorLine`,
        () => failedStartShowsTheErrorLine(engine, origin));
      await check(`WebTest.${name(engine)}.ContextLossIsMended`, () => contextLossIsMended(engine, recordedOrigin));
      await check(`WebTest.${name(engine)}.OfflineReloadDrawsTheExactPicture`,
        () => offlineReloadDrawsThePicture(engine));
      await check(`WebTest.${name(engine)}.NewReleaseTakesOverWhole`, () => newReleaseTakesOverWhole(engine));
    }
    // The page as people meet it: on their screens, with their own keys,
    // and when something fails.
    for (const engine of engines) {
      for (const screen of screens) {
        await check(`WebTest.${name(engine)}.WholePictureInView.${screen.name}`,
          () => wholePictureInView(engine, recordedOrigin, screen));
      }
      // At a scale of 1, WholePictureInView.Desktop1920x1080 above.
      for (const scale of [1.5, 2]) {
        await check(`WebTest.${name(engine)}.PixelForPixelAt${scale * 100}Percent`,
          () => pixelForPixel(engine, origin, scale));
      }
      await check(`WebTest.${name(engine)}.PageKeepsItsKeysAndWheel`, () => pageKeepsItsInput(engine, origin, false));
      await check(`WebTest.${name(engine)}.PageKeepsItsTouch`, () => pageKeepsItsInput(engine, origin, true));
      // A stalled download is said after ten seconds of nothing, as the
      // page waits: that check starts first, on a page of its own, and the
      // checks after it run while it waits.
      const failureCheck = (failure) =>
        check(`WebTest.${name(engine)}.FailureIsSaid.${failure.name}`, () => failureIsSaid(engine, failure));
      const stalled = failureCheck(failures.find((failure) => failure.status));
      for (const failure of failures.filter((failure) => !failure.status))
        await failureCheck(failure);
      await check(`WebTest.${name(engine)}.NoScriptIsSaid`, () => noScriptIsSaid(engine, origin));
      await check(`WebTest.${name(engine)}.OpenedFromAFile`, () => openedFromAFile(engine));
      await check(`WebTest.${name(engine)}.NewReleaseIsSaid`, () => newReleaseIsSaid(engine));
      await stalled;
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
  console.log(`${passed} passed, ${failed} failed${skipped.length ? `, ${skipped.length} skipped` : ''}`);
  if (passed + failed + skipped.length === 0)
    console.log(`no check matches ${only}`);
  // Failures fail it; else a skip skips it (CTest's SKIP_RETURN_CODE of
  // the stages), naming the checks, since they passed nothing.
  if (failed || passed + skipped.length === 0)
    process.exit(1);
  if (skipped.length) {
    console.log(`skipped: ${skipped.join(', ')} could not be checked here (above)`);
    process.exit(77);
  }
  process.exit(0);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
