#!/usr/bin/env bash
# Checks the measurable properties of the four data files and prints each figure.
# Usage: tests/data/check-data.sh [DATA_DIR]   (default: data/ of this repository)
# Exit 0 when every check passes. Needs ffmpeg/ffprobe, ImageMagick and python3.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
data="${1:-$root/data}"
music="$data/chicken-surplus.ogg"
failures=0

# A value that did not arrive (a tool failed, a figure was not parsed) fails: awk would compare
# an empty or non-numeric value as a string, and "" < -1 holds.
check() {  # check NAME VALUE CONDITION(awk, on v; numeric unless it names a "string")
  local name=$1 value=$2 condition=$3
  local number='^-?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][-+]?[0-9]+)?$'
  if [[ -z "$value" ]] || { [[ $condition != *'"'* ]] && ! [[ $value =~ $number ]]; }; then
    printf '  FAIL  %-44s %s   (no value, want %s)\n' "$name" "'$value'" "$condition"
    failures=$((failures + 1))
  elif awk -v v="$value" "BEGIN { exit !($condition) }"; then
    printf '  ok    %-44s %s\n' "$name" "$value"
  else
    printf '  FAIL  %-44s %s   (want %s)\n' "$name" "$value" "$condition"
    failures=$((failures + 1))
  fi
}

probe() { ffprobe -v error -select_streams a:0 -show_entries "$1" -of default=nw=1:nk=1 "$music" || true; }

# check_report WHAT EXPECTED REPORT: the tab-separated "name value condition" lines of a report,
# which must hold EXPECTED lines or more; a report cut short by a failing tool fails.
check_report() {
  local what=$1 expected=$2 report=$3 lines=0 name value condition
  while IFS=$'\t' read -r name value condition; do
    [[ -n "$name" ]] || continue
    check "$name" "$value" "$condition"
    lines=$((lines + 1))
  done <<<"$report"
  if ((lines < expected)); then
    printf '  FAIL  %-44s %s\n' "$what" "$lines of $expected figures (a tool failed)"
    failures=$((failures + 1))
  fi
}

echo "music: $music"
if [[ ! -f "$music" ]]; then
  echo "  FAIL  missing"; failures=$((failures + 1))
else
  check "codec" "$(probe stream=codec_name)" 'v == "vorbis"'
  check "channels" "$(probe stream=channels)" 'v == 2'
  check "sample rate (Hz)" "$(probe stream=sample_rate)" 'v == 44100'
  check "nominal bit rate, quality 5 (bit/s)" "$(probe stream=bit_rate)" 'v >= 150000 && v <= 170000'
  check "duration (s)" "$(probe format=duration)" 'v >= 98 && v <= 100'
  check "file size (bytes)" "$(stat -c %s "$music")" 'v <= 3000000'

  loudness=$(ffmpeg -hide_banner -nostats -i "$music" -af ebur128=peak=true -f null - 2>&1 |
    awk '/Summary:/ {s=1} s && $1 == "I:" {i=$2} s && $1 == "Peak:" {p=$2} END {print i, p}') || loudness=" "
  check "integrated loudness (LUFS)" "${loudness% *}" 'v >= -17.5 && v <= -14.5'
  check "true peak (dBTP)" "${loudness#* }" 'v < -1'

  # Sample statistics from the decoded stream: clipping, the fade and the silent tail.
  samples=$(ffmpeg -v error -i "$music" -f f32le -ac 2 -ar 44100 - | python3 -c '
import array, math, sys
rate = 44100
samples = array.array("f")
samples.frombytes(sys.stdin.buffer.read())
def db(x):
    return 20 * math.log10(max(x, 1e-12))
def part(a, b):
    return samples[int(a * rate) * 2:int(b * rate) * 2]
def peak(a, b):
    p = part(a, b)
    return max(max(p), -min(p))
def rms(a, b):
    p = part(a, b)
    return math.sqrt(sum(x * x for x in p) / len(p))
def report(name, value, condition):
    print(name, value, condition, sep="\t")
report("clipped samples (|x| >= 32767/32768)", sum(1 for x in samples if abs(x) >= 32767 / 32768), "v == 0")
report("peak after 96.1 s (dBFS)", "%.1f" % db(peak(96.1, 200)), "v < -80")
before = db(rms(88, 90))
steps = [db(rms(90 + k, 91 + k)) for k in range(6)]
report("level 88-90 s (dB RMS)", "%.1f" % before, "v > -40")
report("fade: largest rise between 1 s steps (dB)", "%.1f" % max(b - a for a, b in zip([before] + steps, steps)), "v < 1")
report("fade: 90-91 s to 95-96 s drop (dB)", "%.1f" % (steps[0] - steps[-1]), "v >= 12")
report("fade: 95-96 s below 88-90 s (dB)", "%.1f" % (before - steps[-1]), "v >= 15")
') || samples=""
  check_report "sample statistics" 6 "$samples"
fi

# Texels of both surface images and of the logo, through ImageMagick; python3 does the sums.
image_report() {
  python3 - "$data" <<'PY'
import statistics, subprocess, sys
data = sys.argv[1]
# The wrap may differ at most this much more than a typical inner block edge (measured: 0.36 to
# 1.22 of the median on both textures; 1.59 with that 4 % step, 2.66 with 4 rows cut off).
SEAM_LIMIT = 1.3

def pixels(path, channels):
    raw = subprocess.run(["convert", path, "-depth", "8", channels + ":-"],
                         check=True, capture_output=True).stdout
    return raw

def size(path):
    out = subprocess.run(["identify", "-format", "%w %h", path], check=True,
                         capture_output=True, text=True).stdout.split()
    return int(out[0]), int(out[1])

def seam(raw, w, h):
    """Mean absolute difference across the wrap and across inner 8-pixel block lines."""
    row = w * 3
    def col_diff(a, b):
        return sum(abs(raw[y * row + a * 3 + c] - raw[y * row + b * 3 + c])
                   for y in range(h) for c in range(3)) / (h * 3)
    def row_diff(a, b):
        ra, rb = raw[a * row:(a + 1) * row], raw[b * row:(b + 1) * row]
        return sum(abs(x - y) for x, y in zip(ra, rb)) / row
    # JPEG blocks are 8 pixels, so the wrap is compared with the inner block boundaries: with a
    # typical one (their median), not the worst, which a visible seam can stay under (a 4 %
    # brightness step across txr1's wrap does: 9.14 against a worst of 9.16).
    inner_cols = [col_diff(x - 1, x) for x in range(8, w, 8)]
    inner_rows = [row_diff(y - 1, y) for y in range(8, h, 8)]
    return (col_diff(w - 1, 0), inner_cols), (row_diff(h - 1, 0), inner_rows)

def report(name, value, condition):
    print(name, value, condition, sep="\t")

textures = {}
for name in ("txr1", "txr3"):
    path = "%s/%s.jpg" % (data, name)
    w, h = size(path)
    raw = pixels(path, "rgb")
    textures[name] = (w, h, raw)
    report(name + " size", "%dx%d" % (w, h), 'v == "256x256" || v == "512x512"')
    for label, (wrap, inner) in zip(("columns", "rows"), seam(raw, w, h)):
        typical = statistics.median(inner)
        report("%s seam across %s: wrap diff (inner median %.2f, max %.2f)"
               % (name, label, typical, max(inner)),
               "%.2f" % wrap, "v <= %.2f" % (SEAM_LIMIT * typical))

(w1, h1, a), (w3, h3, b) = textures["txr1"], textures["txr3"]
if (w1, h1) == (w3, h3):
    bright = total = 0
    for i in range(0, len(a), 3):
        p = [a[i + c] * b[i + c] for c in range(3)]
        total += p[0] + p[1] + p[2]
        if max(p) > 0.75 * 255 * 255:
            bright += 1
    texels = len(a) // 3
    report("product bright texel share (channel>0.75)", "%.3f" % (bright / texels), "v >= 0.15")
    report("product mean", "%.3f" % (total / (len(a) * 255 * 255)), "v > 0.3")
else:
    report("product sizes match", "0", "v == 1")

logo = data + "/santa4.png"
w, h = size(logo)
report("logo size", "%dx%d" % (w, h), 'v == "1024x512" || v == "512x256"')
rgba = pixels(logo, "rgba")
alpha = rgba[3::4]
border = max(4, w // 64)
edge = [alpha[y * w + x] for y in range(h) for x in range(w)
        if x < border or x >= w - border or y < border or y >= h - border]
report("logo max alpha in %d-px border" % border, str(max(edge)), "v == 0")
report("logo transparent share", "%.3f" % (alpha.count(0) / len(alpha)), "v >= 0.3")
report("logo opaque share (alpha>=250)", "%.3f" % (sum(1 for x in alpha if x >= 250) / len(alpha)),
      "v >= 0.05")
report("logo soft edge share (0<alpha<250)",
      "%.3f" % (sum(1 for x in alpha if 0 < x < 250) / len(alpha)), "v >= 0.005")
PY
}

for image in txr1.jpg txr3.jpg; do
  path="$data/$image"
  echo "image: $path"
  [[ -f "$path" ]] || { echo "  FAIL  missing"; failures=$((failures + 1)); continue; }
  check "format" "$(identify -format '%m' "$path")" 'v == "JPEG"'
  check "baseline (not progressive)" "$(ffprobe -v error -show_entries stream=profile -of default=nw=1:nk=1 "$path")" 'v == "Baseline"'
  check "estimated quality" "$(identify -format '%Q' "$path")" 'v >= 85 && v <= 95'
done
logo="$data/santa4.png"
echo "image: $logo"
if [[ -f "$logo" ]]; then
  check "format" "$(identify -format '%m' "$logo")" 'v == "PNG"'
  check "pixel format" "$(ffprobe -v error -show_entries stream=pix_fmt -of default=nw=1:nk=1 "$logo")" 'v == "rgba"'
else
  echo "  FAIL  missing"; failures=$((failures + 1))
fi

if [[ -f "$data/txr1.jpg" && -f "$data/txr3.jpg" && -f "$logo" ]]; then
  echo "texels:"
  texels=$(image_report) || texels=""
  check_report "texel statistics" 12 "$texels"
fi

if [[ $failures -eq 0 ]]; then echo "all data checks passed"; else echo "$failures data check(s) failed"; fi
[[ $failures -eq 0 ]]
