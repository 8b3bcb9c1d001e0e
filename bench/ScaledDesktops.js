// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

// What screenshots of scaled desktops show of the picture, each in the
// screen's own pixels on a white background: the picture 1:1, the picture
// with each pixel as 2 × 2 of the screen's, or else the size of what
// covers the background, resampled. The picture has no grey but black: a
// compositor that darkens the background, or a grey title bar, is still
// background. Each shot is named by its folder and file.
//
//   node bench/ScaledDesktops.js BUILD_DIR SHOT.png...
//
// The picture is the finished window (tools/WindowShot.js).

'use strict';

const fs = require('fs');
const path = require('path');
const { PNG } = require('pngjs');
const { exactPicture } = require('../tools/WindowShot');

const read = (file) => PNG.sync.read(fs.readFileSync(file));

// The RGB of the pixel at (x, y), as one number.
const at = (png, x, y) => {
  const i = (y * png.width + x) * 4;
  return (png.data[i] << 16) | (png.data[i + 1] << 8) | png.data[i + 2];
};

// Whether the picture, each pixel f × f, lies in the shot at (left, top);
// every pixel for f = 1, a sample of them otherwise.
function liesAt(shot, picture, f, left, top) {
  const step = f === 1 ? 1 : 5;
  for (let y = 0; y < picture.height; y += step) {
    for (let x = 0; x < picture.width; x += step) {
      const want = at(picture, x, y);
      for (let dy = 0; dy < f; dy++) {
        for (let dx = 0; dx < f; dx++) {
          if (at(shot, left + x * f + dx, top + y * f + dy) !== want)
            return false;
        }
      }
    }
  }
  return true;
}

// Where the picture, each pixel f × f, lies in the shot, or null.
function find(shot, picture, f) {
  const first = at(picture, 0, 0);
  for (let top = 0; top + picture.height * f <= shot.height; top++) {
    for (let left = 0; left + picture.width * f <= shot.width; left++) {
      if (at(shot, left, top) === first && liesAt(shot, picture, f, left, top))
        return { left, top };
    }
  }
  return null;
}

// Whether the pixel is a grey that is not black: the background.
const background = (rgb) => rgb !== 0 && (rgb >> 16) === ((rgb >> 8) & 0xff) && (rgb >> 16) === (rgb & 0xff);

// The widest run of pixels that are not the background, in most rows
// that have one of 200 or more, and how many such rows there are.
function covered(shot) {
  const widths = new Map();
  let rows = 0;
  for (let y = 0; y < shot.height; y++) {
    let best = 0;
    let run = 0;
    for (let x = 0; x < shot.width; x++) {
      run = background(at(shot, x, y)) ? 0 : run + 1;
      best = Math.max(best, run);
    }
    if (best >= 200) {
      rows++;
      widths.set(best, (widths.get(best) || 0) + 1);
    }
  }
  const width = [...widths.entries()].sort((a, b) => b[1] - a[1])[0]?.[0] || 0;
  return { width, rows };
}

function main() {
  const [buildDir, ...shots] = process.argv.slice(2);
  const picture = exactPicture(buildDir);
  for (const file of shots) {
    const shot = read(file);
    let verdict;
    if (find(shot, picture, 1)) {
      verdict = 'exact, 1:1';
    } else if (find(shot, picture, 2)) {
      verdict = `${picture.width * 2} × ${picture.height * 2}, each pixel 2 × 2`;
    } else {
      const { width, rows } = covered(shot);
      verdict = `resampled: about ${width} × ${rows}`;
    }
    console.log(`${path.basename(path.dirname(file))}/${path.basename(file, '.png')}: ${verdict}`);
  }
}

main();
