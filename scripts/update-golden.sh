#!/usr/bin/env bash
# Regenerates the reference frames of the golden-frame test from a 60 fps capture of the show:
# the frames at about 2.5, 7.5, 20, 30, 45, 70 and 93 s. Run after a deliberate change of the
# picture, look at the new frames, and commit them with the change.
#   scripts/update-golden.sh [path/to/pellum]
set -euo pipefail
cd "$(dirname "$0")/.."
pellum=${1:-build/pellum}
frames=150,450,1200,1800,2700,4200,5580
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
xvfb=()
[[ -z "${DISPLAY:-}" ]] && xvfb=(xvfb-run -a -s "-screen 0 1280x1024x24")
"${xvfb[@]}" "$pellum" --capture "$out/frames" --frames 5581 --stills "$frames"
mkdir -p tests/golden
cp "$out"/frames/frame_*.png tests/golden/
ls -l tests/golden
