#!/usr/bin/env bash
# Screenshots of the running show under Xvfb, taken from the screen while it plays with SDL's
# dummy audio driver, at about 2.5, 7.5, 20, 45 and 93 s after the window appears.
#   scripts/screenshots.sh [path/to/pellum] [output folder]   (defaults: build/pellum, out/screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."
pellum=$(readlink -f "${1:-build/pellum}")
out=${2:-out/screenshots}
mkdir -p "$out"
out=$(readlink -f "$out")

if [[ -z "${DISPLAY:-}" ]]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$pellum" "$out"
fi

SDL_AUDIODRIVER=dummy "$pellum" --windowed &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
window=
while [[ -z "$window" ]]; do
    window=$(xdotool search --onlyvisible --pid "$pid" --name "P e l l u m" 2>/dev/null | head -n 1 || true)
    sleep 0.05
done
start=$(date +%s.%N)
for at in 2.5 7.5 20 45 93; do
    sleep "$(awk -v at="$at" -v now="$(date +%s.%N)" -v start="$start" 'BEGIN { d = at - (now - start); print (d > 0 ? d : 0) }')"
    import -window "$window" "$out/show_${at}s.png"
    echo "$out/show_${at}s.png"
done
wait "$pid"
