#!/usr/bin/env bash
# Writes contact sheets of the data images for a person to look at: each surface image and
# their product (what the torus shows) tiled 3 x 3, and the logo over a dark background.
# Usage: tools/contact-sheets.sh [OUT_DIR]   (default out/contact; data/ is only read)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
data="$root/data"
out="${1:-$root/out/contact}"
mkdir -p "$out"

size=$(identify -format '%w' "$data/txr1.jpg")
tiled=$((size * 3))
tile() { convert -size "${tiled}x${tiled}" "tile:$1" -strip "$2"; }

tile "$data/txr1.jpg" "$out/txr1-3x3.png"
tile "$data/txr3.jpg" "$out/txr3-3x3.png"
convert "$data/txr1.jpg" "$data/txr3.jpg" -compose Multiply -composite -strip "$out/product.png"
tile "$out/product.png" "$out/product-3x3.png"
rm "$out/product.png"
# The logo band as the show draws it: 1024 x 512 in the middle of a 1024 x 768 window.
convert -size 1024x768 gradient:'#0b1424-#1c0d18' \
  \( "$data/santa4.png" -resize 1024x512! \) -geometry +0+128 -compose Over -composite \
  -strip "$out/logo-on-dark.png"
echo "contact sheets in $out"
