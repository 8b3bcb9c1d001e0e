// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

// The program in a real browser. Serves the page's folder from 127.0.0.1
// on a free port, opens the page in headless Chromium and drives it over
// the DevTools protocol on a pipe. Checks the tab's title, a partly drawn
// picture while drawing and the exact finished picture, once with SDL's
// default renderer (WebGL) and once with its software renderer; then that
// a failing start puts the program's one error line on the page and in the
// console, and that a browser without WebAssembly is told so.
//
//   node tests/WebTest.js WEB_DIR
//
// What is on screen is read by screenshots of the canvas's box: a WebGL
// canvas reads back blank once its frame has been shown.

'use strict';

const childProcess = require('child_process');
const crypto = require('crypto');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

const width = 1280;
const height = 720;
// SHA-256 of the finished picture as the program's buffer holds it (blue,
// green, red, alpha for each pixel, row 0 first): the unit tests' value.
const pictureSha256 = '72d4a85036834b4e4950341bc6a04f5f3c284ac0ef0b66ec4dbc4fad6aacdb9b';
const title = 'Ravevi zizezev 6';
// Generous: WebGL on a software rasteriser on a loaded machine is slow.
const timeoutMs = 240000;

function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

// The folder's files over HTTP on 127.0.0.1, nothing above it.
function serve(dir) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
  const server = http.createServer((request, response) => {
    const name = path.basename(decodeURIComponent(new URL(request.url, 'http://x').pathname)) || 'index.html';
    const file = path.join(dir, name);
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404);
        response.end();
        return;
      }
      response.writeHead(200, { 'Content-Type': types[path.extname(name)] || 'application/octet-stream' });
      response.end(data);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// An 8-bit RGB or RGBA PNG, as Chromium's screenshots are: its pixels as
// RGB bytes.
function decodePng(png) {
  let offset = 8;
  let w = 0, h = 0, channels = 0;
  const idat = [];
  while (offset < png.length) {
    const length = png.readUInt32BE(offset);
    const type = png.toString('latin1', offset + 4, offset + 8);
    const data = png.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      w = data.readUInt32BE(0);
      h = data.readUInt32BE(4);
      const colorType = data[9];
      if (data[8] !== 8 || (colorType !== 2 && colorType !== 6) || data[12] !== 0)
        throw new Error('a PNG this test does not read');
      channels = colorType === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      idat.push(data);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = w * channels;
  const rows = Buffer.alloc(h * stride);
  for (let y = 0; y < h; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? rows[y * stride + i - channels] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + i] : 0;
      const c = y > 0 && i >= channels ? rows[(y - 1) * stride + i - channels] : 0;
      let value = line[i];
      if (filter === 1) value += a;
      else if (filter === 2) value += b;
      else if (filter === 3) value += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        value += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      rows[y * stride + i] = value & 255;
    }
  }
  const rgb = Buffer.alloc(w * h * 3);
  for (let i = 0; i < w * h; i++)
    rows.copy(rgb, i * 3, i * channels, i * channels + 3);
  return { width: w, height: h, rgb };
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

// Headless Chromium, driven over the DevTools protocol on a pipe (file
// descriptors 3 and 4, messages ended by a NUL byte).
class Browser {
  constructor(extraFlags) {
    this.profile = fs.mkdtempSync(path.join(os.tmpdir(), 'newton-web-'));
    const flags = [
      '--headless=new', '--no-sandbox', '--remote-debugging-pipe',
      `--user-data-dir=${this.profile}`, '--window-size=1400,1000', '--force-device-scale-factor=1',
      '--force-color-profile=srgb', '--hide-scrollbars', '--no-first-run',
      // WebGL on Chromium's software rasteriser: this machine has no GPU.
      '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      // Nothing but the page's server is reachable here.
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--disable-quic', '--disable-features=Translate,MediaRouter',
      ...extraFlags, 'about:blank',
    ];
    this.process = childProcess.spawn('chromium', flags, {
      stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'],
      detached: true,
    });
    this.log = '';
    this.process.stderr.on('data', (data) => { this.log = (this.log + data).slice(-4000); });
    this.next = 1;
    this.waiting = new Map();
    this.listeners = [];
    let pending = Buffer.alloc(0);
    this.process.stdio[4].on('data', (data) => {
      pending = Buffer.concat([pending, data]);
      let end;
      while ((end = pending.indexOf(0)) >= 0) {
        const message = JSON.parse(pending.toString('utf8', 0, end));
        pending = pending.subarray(end + 1);
        if (message.id && this.waiting.has(message.id)) {
          const { resolve, reject } = this.waiting.get(message.id);
          this.waiting.delete(message.id);
          if (message.error) reject(new Error(`${message.error.message}`));
          else resolve(message.result);
        } else if (message.method) {
          for (const listener of this.listeners) listener(message);
        }
      }
    });
    this.exited = new Promise((resolve) => this.process.on('exit', resolve));
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.next++;
    const message = JSON.stringify({ id, method, params, sessionId });
    return new Promise((resolve, reject) => {
      this.waiting.set(id, { resolve, reject });
      this.process.stdio[3].write(message + '\0');
    });
  }

  // A new tab of 1400 × 1000 CSS pixels, one device pixel each.
  async open() {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, sessionId);
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    await page.send('Emulation.setDeviceMetricsOverride',
      { width: 1400, height: 1000, deviceScaleFactor: 1, mobile: false });
    return page;
  }

  // Ends the browser and every process it started, by the process group's id.
  async close() {
    try {
      await Promise.race([this.send('Browser.close'), sleep(5000)]);
    } catch (error) {
      // Closed already.
    }
    await Promise.race([this.exited, sleep(5000)]);
    try {
      process.kill(-this.process.pid, 'SIGKILL');
    } catch (error) {
      // The group has ended.
    }
    fs.rmSync(this.profile, { recursive: true, force: true });
  }
}

class Page {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.console = [];
    browser.listeners.push((message) => {
      if (message.sessionId === sessionId && message.method === 'Runtime.consoleAPICalled')
        this.console.push({ type: message.params.type, text: message.params.args.map((a) => a.value).join(' ') });
    });
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }

  // Opens the page's address and waits until its canvas is there.
  async navigate(url) {
    await this.send('Page.navigate', { url });
    const start = Date.now();
    while (!(await this.evaluate('document.getElementById("canvas") !== null'))) {
      if (Date.now() - start > 60000)
        throw new Error(`${url} did not load`);
      await sleep(50);
    }
  }

  async evaluate(expression) {
    const { result, exceptionDetails } = await this.send('Runtime.evaluate', { expression, returnByValue: true });
    if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.text}`);
    return result.value;
  }

  // The error the page shows where the picture would be; '' while none.
  errorText() {
    return this.evaluate('document.getElementById("error").hidden ? "" : document.getElementById("error").textContent');
  }

  // What the screen shows in the canvas's box, as RGB bytes.
  async canvasPixels() {
    const box = await this.evaluate(
      'JSON.stringify(document.getElementById("canvas").getBoundingClientRect())');
    const { x, y } = JSON.parse(box);
    const { data } = await this.send('Page.captureScreenshot',
      { format: 'png', clip: { x, y, width, height, scale: 1 }, captureBeyondViewport: false });
    const image = decodePng(Buffer.from(data, 'base64'));
    if (image.width !== width || image.height !== height)
      throw new Error(`a screenshot of ${image.width} × ${image.height} pixels`);
    return image.rgb;
  }
}

// How a capture during drawing relates to the finished picture: the number
// of finished rows when those above are exactly the picture's and all below
// are black; 0 when the canvas shows nothing yet (all one colour); else an
// explanation.
function finishedRows(rgb, final) {
  const rowBytes = width * 3;
  let rows = 0;
  while (rows < height && rgb.compare(final, rows * rowBytes, (rows + 1) * rowBytes,
    rows * rowBytes, (rows + 1) * rowBytes) === 0)
    rows++;
  let blank = true;
  for (let i = 3; i < rgb.length && blank; i++)
    blank = rgb[i] === rgb[i % 3];
  if (blank && rows === 0)
    return 0;
  for (let i = rows * rowBytes; i < rgb.length; i++) {
    if (rgb[i] !== 0) {
      const pixel = Math.floor(i / 3);
      return `${rows} rows finished, but pixel (${pixel % width}, ${Math.floor(pixel / width)}) is not black`;
    }
  }
  return rows;
}

let passed = 0;
let failed = 0;

async function check(name, body) {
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

// The page drawn with a renderer: the title, a partly drawn picture on the
// way, the exact finished picture, and that the renderer asked for drew it.
async function drawsThePicture(origin, query, wantWebGl) {
  const browser = new Browser([]);
  try {
    const page = await browser.open();
    const start = Date.now();
    await page.navigate(`${origin}/index.html${query}`);
    const partial = [];
    let final = null;
    while (Date.now() - start < timeoutMs) {
      const rgb = await page.canvasPixels();
      if (bufferSha256(rgb) === pictureSha256) {
        final = rgb;
        break;
      }
      if (partial.length < 200)
        partial.push(rgb);
      const error = await page.errorText();
      if (error)
        throw new Error(`the page shows "${error}"`);
    }
    const seconds = (Date.now() - start) / 1000;
    if (!final)
      throw new Error(`no exact finished picture within ${timeoutMs / 1000} s`);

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
      throw new Error('no partly drawn picture was seen while drawing');

    // Asked only now: a 2D context on a canvas that has none would take
    // the canvas from SDL.
    const webGl = await page.evaluate('document.getElementById("canvas").getContext("2d") === null');
    if (webGl !== wantWebGl)
      throw new Error(`the canvas was drawn with ${webGl ? 'WebGL' : '2D'}`);
    return `exact picture after ${seconds.toFixed(1)} s from navigation; ${partial.length} earlier captures, all rows-so-far exact and black below`;
  } finally {
    await browser.close();
  }
}

// Waits for the page's error text.
async function errorShown(page) {
  const start = Date.now();
  while (Date.now() - start < 60000) {
    const text = await page.errorText();
    if (text)
      return text;
    await sleep(100);
  }
  throw new Error('no error was shown');
}

async function failedStartShowsTheErrorLine(origin) {
  const browser = new Browser([]);
  try {
    const page = await browser.open();
    await page.navigate(`${origin}/index.html?SDL_VIDEODRIVER=bogus`);
    const text = await errorShown(page);
    if (!/^Error in CSDL::Init : \S.*$/.test(text))
      throw new Error(`the page shows "${text}"`);
    if (!page.console.some((entry) => entry.type === 'error' && entry.text === text))
      throw new Error(`the console has not "${text}": ${JSON.stringify(page.console)}`);
    if (!(await page.evaluate('document.getElementById("canvas").hidden')))
      throw new Error('the canvas is still shown');
    return `"${text}"`;
  } finally {
    await browser.close();
  }
}

// A browser without WebAssembly: the page is opened with the global object
// taken away before any of its scripts runs.
async function noWebAssemblyIsSaid(origin) {
  const browser = new Browser([]);
  try {
    const page = await browser.open();
    await page.send('Page.addScriptToEvaluateOnNewDocument', { source: 'delete globalThis.WebAssembly;' });
    await page.navigate(`${origin}/index.html`);
    const text = await errorShown(page);
    if (!/WebAssembly/.test(text))
      throw new Error(`the page shows "${text}"`);
    return `"${text}"`;
  } finally {
    await browser.close();
  }
}

async function main() {
  const dir = process.argv[2];
  if (!dir || !fs.existsSync(path.join(dir, 'index.html'))) {
    console.error('usage: node tests/WebTest.js WEB_DIR (the folder with index.html)');
    process.exit(2);
  }
  const server = await serve(dir);
  const origin = `http://127.0.0.1:${server.address().port}`;
  try {
    await check('WebTest.DefaultRendererDrawsTheExactPicture', () => drawsThePicture(origin, '', true));
    await check('WebTest.SoftwareRendererDrawsTheExactPicture',
      () => drawsThePicture(origin, '?SDL_RENDER_DRIVER=software', false));
    await check('WebTest.FailedStartShowsTheErrorLine', () => failedStartShowsTheErrorLine(origin));
    await check('WebTest.NoWebAssemblyIsSaid', () => noWebAssemblyIsSaid(origin));
  } finally {
    server.close();
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

if (require.main === module) {
  main().catch((error) => {
    console.error(error);
    process.exit(1);
  });
}

// Shared with the benchmark.
module.exports = { Browser, serve, sleep };
