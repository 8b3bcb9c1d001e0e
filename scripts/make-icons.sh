#!/usr/bin/env bash
# Makes the program's icons from the real picture: the square around the
# origin of docs/newton-fractal.png, at each size the desktop asks for.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh capture
for size in 48 128 256; do
  convert docs/newton-fractal.png -gravity center -crop 720x720+0+0 +repage \
    -resize "${size}x${size}" -strip "packaging/icons/$size.png"
done
echo "wrote packaging/icons/{48,128,256}.png"
