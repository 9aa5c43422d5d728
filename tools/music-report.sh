#!/usr/bin/env bash
# Prints figures for judging the mix without listening: the loudness of each voice rendered
# alone, and for the finished track the level, peak and spectral balance in 4-second steps.
# Usage: tools/music-report.sh   (reads data/chicken-surplus.ogg; writes only a temp folder)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
python=/usr/bin/python3
soundfont=/usr/share/sounds/sf2/FluidR3_GM.sf2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "voices alone (integrated LUFS, before the master gain):"
for entry in 0:glockenspiel 1:flute 2:strings 3:bass 4:celesta 5:brass 6:choir 7:lead-strings 9:drums; do
  channel=${entry%%:*}
  "$python" "$root/tools/music_midi.py" "$work/voice.mid" --only "$channel"
  fluidsynth -ni -q -g 0.5 -r 44100 -O float -T wav -F "$work/voice.wav" "$soundfont" "$work/voice.mid"
  lufs=$(ffmpeg -hide_banner -nostats -i "$work/voice.wav" -af ebur128 -f null - 2>&1 |
    awk '/Summary:/ {s=1} s && $1 == "I:" {print $2; exit}')
  printf '  %-14s %6s\n' "${entry#*:}" "$lufs"
done

ffmpeg -v error -i "$root/data/chicken-surplus.ogg" -f f32le -ac 2 -ar 44100 - | "$python" -c '
import sys
import numpy as np
rate = 44100
x = np.frombuffer(sys.stdin.buffer.read(), np.float32).reshape(-1, 2)
db = lambda v: 10 * np.log10(v + 1e-20)
print("track: %.2f s, sample peak %.2f dBFS, clipped samples %d, RMS left/right %.1f/%.1f dB"
      % (len(x) / rate, 2 * db(np.abs(x).max()), int((np.abs(x) >= 32767 / 32768).sum()),
         *db((x ** 2).mean(0))))
bands = [(0, 150), (150, 600), (600, 2500), (2500, 8000), (8000, rate / 2)]
print("  window    RMS   peak   energy share  <150  150-600  600-2.5k  2.5k-8k  >8k (Hz)")
for start in range(0, int(len(x) / rate), 4):
    part = x[start * rate:(start + 4) * rate].mean(1)
    spectrum = np.abs(np.fft.rfft(part * np.hanning(len(part)))) ** 2
    freq = np.fft.rfftfreq(len(part), 1 / rate)
    share = [spectrum[(freq >= lo) & (freq < hi)].sum() / (spectrum.sum() + 1e-30) for lo, hi in bands]
    print("  %3d-%3ds %6.1f %6.1f                 " % (start, start + 4, db((part ** 2).mean()),
          2 * db(np.abs(part).max())) + "  ".join("%5.0f%%" % (100 * s) for s in share))
'
