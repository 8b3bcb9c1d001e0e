// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

// The harness of the page's test and benchmark: the three browser engines
// that people browse with, each behind one small interface (Chromium and
// Firefox driven by puppeteer-core, over the DevTools protocol and WebDriver
// BiDi; WebKit's MiniBrowser by WebKitWebDriver, W3C WebDriver over HTTP);
// the page's own server; the picture's facts from the build; and the one
// wait policy.
//
//   const facts = pictureFacts(BUILD_DIR);   // { title, width, height, sha256 }
//   const server = await serve(`${BUILD_DIR}/web`);
//   const url = `${origin(server)}/index.html`;
//   const value = await withPage('firefox', { display: false, keep: true }, async (page) => {
//     await page.preload('...');          // runs before the page's scripts
//     await page.goto(url);
//     await page.evaluate('document.title');
//     await page.setViewport({ width, height, deviceScaleFactor }); // WebKit: its start's scale
//     await page.screenshot(box);         // PNG of a box of the viewport, or all of it
//     await page.pressKey('Tab');         // real input: pressKey, wheel, touchDrag
//     await page.cdp('Page.getAppManifest'); // Chromium's DevTools protocol
//     return page.consoleLines();         // [{ type, text }] so far
//   });
//   await closeBrowsers();                // the browsers kept
//   stop(server);

'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const http = require('http');
const net = require('net');
const path = require('path');
const { PNG } = require('pngjs');
const puppeteer = require('puppeteer-core');

// Room for the 1280 × 720 canvas below the page's line of text, one device
// pixel to each CSS pixel.
const viewport = { width: 1400, height: 1000, deviceScaleFactor: 1 };
const engines = ['chromium', 'firefox', 'webkit'];

function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

// How long anything waits for a page or a browser: the C++ tests' and the
// scripts' one policy, from picture.json (pictureFacts reads it). Long,
// since WebGL on a software rasteriser on a loaded machine is slow; a wait
// that is met ends at once.
let waitTimeoutMs = 0;

// Asks done() (which may be async) every pollMs until it gives a truthy
// value, and gives that back; throws, naming what was awaited, once
// timeoutMs have passed.
async function waitFor(what, done, { timeoutMs = waitTimeoutMs, pollMs = 100 } = {}) {
  if (!timeoutMs)
    throw new Error(`waiting for ${what} with no wait policy: pictureFacts reads it first`);
  const start = Date.now();
  for (;;) {
    const value = await done();
    if (value)
      return value;
    if (Date.now() - start > timeoutMs)
      throw new Error(`no ${what} within ${timeoutMs / 1000} s`);
    await sleep(pollMs);
  }
}

// The picture's facts, which CMake writes into the build folder:
// { title, width, height, sha256, waitTimeoutMs }; the wait policy is
// every wait's from then on.
function pictureFacts(buildDir) {
  const facts = JSON.parse(fs.readFileSync(path.join(buildDir, 'picture.json'), 'utf8'));
  waitTimeoutMs = facts.waitTimeoutMs;
  return facts;
}

// Records what the page writes with console.error, for an engine whose
// driver has no console log (WebKitWebDriver). Served ahead of the page's
// own script; the console itself still gets every line.
const consoleHook = `<script>
  window.consoleErrors = [];
  (function (original) {
    console.error = function () {
      window.consoleErrors.push(Array.prototype.join.call(arguments, ' '));
      return original.apply(console, arguments);
    };
  })(console.error);
</script>`;

// The folder's files over HTTP on 127.0.0.1, by their names at any path
// (the page can be opened from any folder), nothing above it; index.html
// with the console hook and the script given, ahead of its own. The
// server's folder can be changed (server.folder), and stop(server) ends
// it and every connection it has. answer(name, data, response), when
// given, may answer a request itself (a missing, damaged or stalled
// file): it returns true then. server.requests counts the requests for
// each name.
function serve(dir, script = '', answer = null) {
  const types = {
    '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
    '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.txt': 'text/plain; charset=utf-8',
  };
  const server = http.createServer((request, response) => {
    const address = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const name = address.endsWith('/') ? 'index.html' : path.basename(address);
    server.requests[name] = (server.requests[name] || 0) + 1;
    fs.readFile(path.join(server.folder, name), (error, data) => {
      if (answer && answer(name, data, response))
        return;
      if (error) {
        response.writeHead(404);
        response.end();
        return;
      }
      if (name === 'index.html')
        data = data.toString('utf8').replace('<head>', `<head>\n${consoleHook}<script>${script}</script>`);
      response.writeHead(200, { 'Content-Type': types[path.extname(name)] || 'application/octet-stream' });
      response.end(data);
    });
  });
  server.folder = dir;
  server.requests = {};
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// The server's address, http://127.0.0.1:PORT.
function origin(server) {
  return `http://127.0.0.1:${server.address().port}`;
}

// Stops the server: nothing answers at its address any more, not even on a
// connection that a browser keeps open.
function stop(server) {
  server.close();
  server.closeAllConnections();
}

// The environment without an X display, for a browser that must do without.
function withoutDisplay() {
  const env = { ...process.env };
  delete env.DISPLAY;
  delete env.WAYLAND_DISPLAY;
  return env;
}

// Chromium or Firefox through puppeteer-core. Chromium draws WebGL on its
// software rasteriser (SwiftShader); Firefox has WebGL only on an X
// display, so { display: false } starts it without one.
function startPuppeteer(engine, display, javaScript = true) {
  const options = engine === 'chromium' ? {
    browser: 'chrome',
    executablePath: '/usr/bin/chromium',
    args: ['--no-sandbox', '--force-color-profile=srgb', '--hide-scrollbars',
      '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      // Nothing but the page's server is reachable here.
      '--disable-quic', '--disable-features=Translate,MediaRouter'],
  } : {
    browser: 'firefox',
    executablePath: '/usr/bin/firefox-esr',
    ...(javaScript ? {} : { extraPrefsFirefox: { 'javascript.enabled': false } }),
  };
  return puppeteer.launch({
    ...options,
    headless: true,
    pipe: engine === 'chromium',
    defaultViewport: viewport,
    env: display ? process.env : withoutDisplay(),
  });
}

// Browsers kept for the next page of the same engine and display
// ({ keep: true }), by engine and display; closeBrowsers() ends them.
const kept = new Map();

// A page of Chromium or Firefox, in a browser context of its own (nothing
// of an earlier page's is seen), in a new browser or in a kept one. Such a
// context is private, as an incognito window is; { profile: true } gives
// a new browser's own profile instead, as a user's window has.
// { javaScript: false } gives a new browser with JavaScript turned off.
async function launchPuppeteer(engine, { display = true, keep = false, profile = false, javaScript = true } = {}) {
  const key = `${engine} ${display}`;
  keep = keep && javaScript;
  let browser = keep && !profile ? kept.get(key) : undefined;
  if (!browser || !browser.connected) {
    browser = await startPuppeteer(engine, display, javaScript);
    if (keep && !profile)
      kept.set(key, browser);
  }
  const context = profile ? browser.defaultBrowserContext() : await browser.createBrowserContext();
  const page = await context.newPage();
  const consoleLines = [];
  page.on('console', (message) => consoleLines.push({ type: message.type(), text: message.text() }));
  const session = engine === 'chromium' ? await page.createCDPSession() : null;
  if (!javaScript && engine === 'chromium')
    await page.setJavaScriptEnabled(false);
  return {
    // Chromium only: a command of the DevTools protocol, on this page.
    cdp(method, params = {}) {
      if (!session)
        throw new Error(`${engine} has no DevTools protocol here`);
      return session.send(method, params);
    },
    consoleLines: async () => consoleLines,
    preload: (source) => page.evaluateOnNewDocument(source),
    goto: (url) => page.goto(url, { waitUntil: 'load' }),
    evaluate: (expression) => page.evaluate(expression),
    // Of the box given, or of the whole view; in the screen's pixels.
    async screenshot(box) {
      return Buffer.from(await page.screenshot({ type: 'png', ...(box ? { clip: box } : {}) }));
    },
    // The view's size in CSS pixels and the screen's scale; a phone's
    // (isMobile, hasTouch) in Chromium, which alone emulates one.
    setViewport: ({ isMobile = false, hasTouch = false, ...size }) =>
      page.setViewport({ ...viewport, ...size, ...(engine === 'chromium' ? { isMobile, hasTouch } : {}) }),
    // Real input, as the browser's own: a key (with Control held, if
    // asked), the wheel at a point, a finger's drag up from a point.
    async pressKey(key, { control = false } = {}) {
      if (control)
        await page.keyboard.down('Control');
      await page.keyboard.press(key);
      if (control)
        await page.keyboard.up('Control');
    },
    async wheel(x, y, deltaY) {
      await page.mouse.move(x, y);
      await page.mouse.wheel({ deltaY });
    },
    async touchDrag(x, y, distance) {
      await page.touchscreen.touchStart(x, y);
      for (let step = 1; step <= 10; step++)
        await page.touchscreen.touchMove(x, y - (distance * step) / 10);
      await page.touchscreen.touchEnd();
    },
    crashed: () => false,
    close: () => (keep && !profile ? context.close() : browser.close()),
  };
}

// Ends the browsers that were kept.
async function closeBrowsers() {
  for (const browser of kept.values())
    await browser.close().catch(() => {});
  kept.clear();
}

// A free TCP port on 127.0.0.1.
function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// Where WebKitGTK's MiniBrowser is installed: in the machine's multiarch
// library folder, of the newest API version.
function miniBrowser() {
  const found = fs.readdirSync('/usr/lib').filter((dir) => dir.endsWith('-linux-gnu'))
    .flatMap((dir) => ['webkitgtk-6.0', 'webkit2gtk-4.1', 'webkit2gtk-4.0']
      .map((api) => `/usr/lib/${dir}/${api}/MiniBrowser`))
    .find((file) => fs.existsSync(file));
  if (!found)
    throw new Error('no MiniBrowser: install webkit2gtk-driver');
  return found;
}

// An error that says a check cannot be made in this engine, and why: the
// check is skipped.
function unsupported(reason) {
  return Object.assign(new Error(reason), { skip: true });
}

// The W3C WebDriver codes of the keys that pressKey names.
const webDriverKeys = { Tab: '\uE004', PageDown: '\uE00F', Home: '\uE011', ArrowDown: '\uE015', Control: '\uE009' };

// WebKitGTK's MiniBrowser on the X display, through WebKitWebDriver. Its
// driver answers plain W3C WebDriver over HTTP, which fetch covers. GTK
// scales a window by a whole number, set when it starts: { scale: 2 }
// (GDK_SCALE); { javaScript: false } turns JavaScript off.
async function launchWebKit({ scale = 1, javaScript = true } = {}) {
  const port = await freePort();
  const driver = childProcess.spawn('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'],
    { stdio: ['ignore', 'ignore', 'pipe'], detached: true, env: { ...process.env, GDK_SCALE: String(scale) } });
  // MiniBrowser says on standard error when its page's process dies.
  let log = '';
  driver.stderr.on('data', (data) => { log = (log + data).slice(-4000); });
  const base = `http://127.0.0.1:${port}`;

  async function call(method, url, body) {
    const response = await fetch(`${base}${url}`, {
      method,
      headers: { 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const { value } = await response.json();
    if (!response.ok)
      throw new Error(`WebDriver ${method} ${url}: ${value.error}: ${value.message}`);
    return value;
  }

  // Ends the driver and everything it started, by the process group's id.
  function kill() {
    try {
      process.kill(-driver.pid, 'SIGKILL');
    } catch {
      // The group has ended.
    }
  }

  let session;
  try {
    await waitFor('answer from WebKitWebDriver', () => call('GET', '/status').then(() => true, () => false));
    // Without --automation MiniBrowser never answers the driver.
    ({ sessionId: session } = await call('POST', '/session', {
      capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': {
        binary: miniBrowser(), args: ['--automation', ...(javaScript ? [] : ['--enable-javascript=false'])],
      } } },
    }));
    await call('POST', `/session/${session}/window/rect`, { width: viewport.width, height: viewport.height });
  } catch (error) {
    kill();
    throw error;
  }
  const url = `/session/${session}`;
  let sources = 0;
  const evaluate = (expression) => call('POST', `${url}/execute/sync`, { script: `return ${expression};`, args: [] });

  return {
    cdp() {
      throw new Error('WebKit has no DevTools protocol here');
    },
    goto: (address) => call('POST', `${url}/url`, { url: address }),
    preload() {
      throw new Error('WebKitWebDriver cannot run a script before the page\'s own');
    },
    evaluate,
    // From the hook that serve() puts in the page: its errors only.
    async consoleLines() {
      return (await evaluate('window.consoleErrors || []')).map((text) => ({ type: 'error', text }));
    },
    // Its element screenshots come back with a black band at the top:
    // the viewport's is cut to the box instead.
    async screenshot(box) {
      const shot = Buffer.from(await call('GET', `${url}/screenshot`), 'base64');
      if (!box)
        return shot;
      const whole = PNG.sync.read(shot);
      const part = new PNG({ width: box.width, height: box.height });
      PNG.bitblt(whole, part, box.x, box.y, box.width, box.height, 0, 0);
      return PNG.sync.write(part);
    },
    // The window made as large as the view asked for needs; its scale is
    // the one it started with.
    async setViewport({ width, height, deviceScaleFactor = 1 }) {
      if (deviceScaleFactor !== scale)
        throw unsupported(`WebKitGTK scales by a whole number set at its start, here ${scale}, not ${deviceScaleFactor}`);
      let rect = { width, height };
      let inner;
      for (let attempt = 0; attempt < 3; attempt++) {
        try {
          await call('POST', `${url}/window/rect`, rect);
        } catch (error) {
          throw unsupported(`the X screen holds no window for a view of ${width} × ${height} at ${scale}: ${error.message}`);
        }
        // The window takes its size a little after the driver answers.
        const size = () => evaluate('[window.innerWidth, window.innerHeight]');
        inner = await waitFor('the view at its size', async () => {
          const now = await size();
          return now[0] === width && now[1] === height && now;
        }, { timeoutMs: 2000 }).catch(size);
        if (inner[0] === width && inner[1] === height)
          return;
        rect = { width: Math.max(rect.width + width - inner[0], width), height: Math.max(rect.height + height - inner[1], height) };
      }
      throw unsupported(`MiniBrowser's view is ${inner[0]} × ${inner[1]} CSS pixels at most, not ${width} × ${height}`);
    },
    // Each action from an input source of its own: WebKitWebDriver sends
    // a second wheel action of one source nowhere, and releasing one
    // sends its wheel back.
    async actions(source) {
      sources++;
      await call('POST', `${url}/actions`, { actions: [{ ...source, id: `${source.id}-${sources}` }] });
    },
    async pressKey(key, { control = false } = {}) {
      const value = webDriverKeys[key] || key;
      const held = control ? [webDriverKeys.Control] : [];
      const actions = [...held, value].map((key) => ({ type: 'keyDown', value: key }))
        .concat([value, ...held].map((key) => ({ type: 'keyUp', value: key })));
      await this.actions({ type: 'key', id: 'keyboard', actions });
    },
    async wheel(x, y, deltaY) {
      await this.actions({ type: 'wheel', id: 'wheel', actions: [
        { type: 'scroll', x: Math.round(x), y: Math.round(y), deltaX: 0, deltaY, origin: 'viewport' }] });
    },
    async touchDrag(x, y, distance) {
      const at = (dy) => ({ type: 'pointerMove', x: Math.round(x), y: Math.round(y - dy), origin: 'viewport', duration: 20 });
      const actions = [at(0), { type: 'pointerDown', button: 0 }];
      for (let step = 1; step <= 10; step++)
        actions.push(at((distance * step) / 10));
      actions.push({ type: 'pointerUp', button: 0 });
      try {
        await this.actions({ type: 'pointer', id: 'finger', parameters: { pointerType: 'touch' }, actions });
      } catch (error) {
        throw unsupported(`WebKitWebDriver has no touch: ${error.message}`);
      }
    },
    // Whether the page's process has died (WebKitWebDriver then ends the
    // session, and every call fails).
    crashed: () => log.includes('WebProcess CRASHED'),
    async close() {
      try {
        await Promise.race([call('DELETE', url), sleep(5000)]);
      } catch {
        // Gone already.
      }
      kill();
    },
  };
}

// Opens a page in a browser of the engine named ('chromium', 'firefox',
// 'webkit'); closing the page ends the browser, unless it was started with
// { keep: true } (Chromium and Firefox: WebKit's driver gives each page a
// browser of its own), which keeps it for the next such page.
function launch(engine, options = {}) {
  return engine === 'webkit' ? launchWebKit(options) : launchPuppeteer(engine, options);
}

// Runs body on one page in a browser of the engine, closed afterwards, and
// gives back what body gave. A death of WebKit's page process is said as
// such.
async function withPage(engine, options, body) {
  const page = await launch(engine, options);
  try {
    return await body(page);
  } catch (error) {
    if (page.crashed())
      error.message = `WebKit's page process crashed: ${error.message}`;
    throw error;
  } finally {
    await page.close();
  }
}

module.exports = {
  closeBrowsers, engines, origin, pictureFacts, serve, sleep, stop, unsupported, waitFor, withPage,
};
