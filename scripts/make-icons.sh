#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
#
# Makes the program's icons from the real picture: the square around the
# origin of docs/newton-fractal.png, at each size the desktop asks for, and
# the Windows program's icon with the sizes Explorer shows, in one file.
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."

bash scripts/setup.sh capture
square=(docs/newton-fractal.png -gravity center -crop 720x720+0+0 +repage)
for size in 48 128 192 256 512; do
  convert "${square[@]}" -resize "${size}x${size}" -strip "packaging/icons/$size.png"
done
convert "${square[@]}" -define icon:auto-resize=256,48,32,16 -strip packaging/icons/newton-fractal.ico
echo "wrote packaging/icons/{48,128,192,256,512}.png and packaging/icons/newton-fractal.ico"
