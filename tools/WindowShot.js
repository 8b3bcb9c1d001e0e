// SPDX-FileCopyrightText: 2027 The Newton fractal developers
// SPDX-License-Identifier: MIT

// What a screenshot shows of the picture in a box of it, the box the
// desktop says the window's picture fills, in the screen's own pixels:
//
//   node tools/WindowShot.js BUILD_DIR SHOT.png X Y WIDTH HEIGHT
//
// prints one word: "drawing" while the box's last row is still mostly
// black (the picture is drawn from the top, on black), "exact" for the
// picture 1:1, "blocks" for each of its pixels as n × n of the screen's,
// and "blurred" for anything else: the picture resampled.
//
// The picture is docs/newton-fractal.png, the finished window, checked
// against the SHA-256 that the build names (exactPicture, which
// bench/ScaledDesktops.js reads too).

'use strict';

const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const { PNG } = require('pngjs');
const { pictureFacts } = require('./WebBrowsers');

const read = (file) => PNG.sync.read(fs.readFileSync(file));

// The picture, from docs/newton-fractal.png; throws unless it is the one
// whose SHA-256 (of its buffer's bytes, b, g, r, a) the build names.
function exactPicture(buildDir) {
  const picture = read(path.join(__dirname, '..', 'docs', 'newton-fractal.png'));
  const facts = pictureFacts(buildDir);
  const bgra = Buffer.alloc(picture.width * picture.height * 4);
  for (let i = 0; i < picture.width * picture.height; i++) {
    bgra[i * 4] = picture.data[i * 4 + 2];
    bgra[i * 4 + 1] = picture.data[i * 4 + 1];
    bgra[i * 4 + 2] = picture.data[i * 4];
    bgra[i * 4 + 3] = 255;
  }
  if (crypto.createHash('sha256').update(bgra).digest('hex') !== facts.sha256)
    throw new Error('docs/newton-fractal.png is not the picture');
  return picture;
}

// The RGB of the pixel at (x, y), as one number.
const at = (png, x, y) => {
  const i = (y * png.width + x) * 4;
  return (png.data[i] << 16) | (png.data[i + 1] << 8) | png.data[i + 2];
};

const dark = (rgb) => (rgb >> 16) < 24 && ((rgb >> 8) & 0xff) < 24 && (rgb & 0xff) < 24;

function shows(picture, shot, left, top, width, height) {
  if (left < 0 || top < 0 || left + width > shot.width || top + height > shot.height)
    throw new Error(`the box ${width} × ${height} at ${left}, ${top} is not within the screen`);
  let black = 0;
  for (let x = 0; x < width; x++)
    black += dark(at(shot, left + x, top + height - 1));
  if (black * 2 > width)
    return 'drawing';
  const f = width / picture.width;
  if (!Number.isInteger(f) || height !== picture.height * f)
    return 'blurred';
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      if (at(shot, left + x, top + y) !== at(picture, Math.floor(x / f), Math.floor(y / f)))
        return 'blurred';
    }
  }
  return f === 1 ? 'exact' : 'blocks';
}

if (require.main === module) {
  const [buildDir, file, ...box] = process.argv.slice(2);
  console.log(shows(exactPicture(buildDir), read(file), ...box.map(Number)));
}

module.exports = { exactPicture };
