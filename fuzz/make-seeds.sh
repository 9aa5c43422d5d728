#!/usr/bin/env bash
# Writes the seed corpora of the fuzzers into OUT/<harness>/: small copies of the data files in
# their own formats, unusual but valid variants of them, and the fixed crash inputs kept under
# tests/fixtures/. Usage: fuzz/make-seeds.sh OUT   (run from the project folder)
set -euo pipefail
out=$1
data=data
fixtures=tests/fixtures
rm -rf "$out" && mkdir -p "$out/image" "$out/music" "$out/options" "$out/greeting"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Images: the logo and the surfaces scaled down, then the variants the decoders must handle.
im="$out/image"
convert "$data/santa4.png" -resize 48x48 "$im/logo-small.png"
convert "$data/txr1.jpg" -resize 40x24 -quality 85 "$im/surface1-small.jpg"
convert "$data/txr3.jpg" -resize 33x17 -quality 60 "$im/surface3-small.jpg"
convert "$data/santa4.png" -resize 16x16 -depth 16 "$im/deep16.png"
convert "$data/santa4.png" -resize 16x16 -type Palette "PNG8:$im/palette.png"
convert "$data/santa4.png" -resize 16x16 -colorspace Gray -alpha off "PNG8:$im/grey.png"
convert "$data/santa4.png" -resize 16x16 -colorspace Gray "$im/grey-alpha.png"
convert "$data/santa4.png" -resize 15x9 -interlace PNG "$im/interlaced.png"
convert -size 1x1 xc:'#c08040' "$im/one.png"
convert -size 1x1 xc:'#c08040' "$im/one.jpg"
convert -size 3x5 xc:gray -depth 1 "PNG8:$im/bits1.png"
convert "$data/txr1.jpg" -resize 24x16 "$tmp/surface.ppm"
cjpeg -progressive "$tmp/surface.ppm" >"$im/progressive.jpg"
cjpeg -grayscale "$tmp/surface.ppm" >"$im/grey.jpg"
cjpeg -arithmetic "$tmp/surface.ppm" >"$im/arithmetic.jpg"
cjpeg -restart 1 -sample 1x1 "$tmp/surface.ppm" >"$im/restart-444.jpg"
cjpeg -optimize -sample 2x1 "$tmp/surface.ppm" >"$im/optimized-422.jpg"
convert "$tmp/surface.ppm" -colorspace CMYK "$im/cmyk.jpg"
cp "$im/logo-small.png" "$im/png-named.jpg"

# Music: short Vorbis files cut from the show's music, in the layouts the decoder converts.
mu="$out/music"
ffmpeg -v error -t 0.4 -i "$data/chicken-surplus.ogg" -map_metadata -1 -f wav "$tmp/cut.wav"
oggenc -Q -q 0 -o "$mu/stereo.ogg" "$tmp/cut.wav"
oggenc -Q -q -1 --downmix --resample 22050 -o "$mu/mono-22050.ogg" "$tmp/cut.wav"
ffmpeg -v error -i "$tmp/cut.wav" -ar 48000 -ac 6 -c:a libvorbis -q:a 0 "$mu/six-48000.ogg"
cat "$mu/stereo.ogg" "$mu/mono-22050.ogg" >"$mu/chained.ogg"
ffmpeg -v error -i "$tmp/cut.wav" -t 0.05 -c:a libvorbis "$mu/tiny.ogg"

# Command lines: arguments separated by NUL bytes.
op="$out/options"
printf -- '--windowed' >"$op/windowed"
printf -- '--capture\0out.mp4\0--fps\0060000/1001\0--frames\0120' >"$op/capture-video"
printf -- '--capture\0frames\0--stills\0150,450,1200' >"$op/capture-stills"
printf -- '--benchmark\0--frames\0600\0--json' >"$op/benchmark"
printf -- '--help' >"$op/help"
printf -- '--version' >"$op/version"

# Greeting files: the samples, and one with Windows line ends and a byte-order mark.
gr="$out/greeting"
cp examples/greeting.txt "$gr/sample.txt"
printf '\xef\xbb\xbf' >"$gr/sample-crlf-bom.txt"
sed 's/$/\r/' examples/greeting.txt >>"$gr/sample-crlf-bom.txt"
printf 'Title\n\n\tOne\ntwo  \nthree\n' >"$gr/tabs.txt"
# Colour emoji: the example, then selectors, a joined sequence, a skin tone and a flag.
cp examples/greeting-emoji.txt "$gr/emoji.txt"
printf 'Snow \xe2\x9d\x84\xef\xb8\x8f \xe2\x9d\x84 \xe2\x98\x83\xef\xb8\x8e\n\n\xf0\x9f\x8e\x84\xf0\x9f\x8e\x85\xf0\x9f\xa4\xb6\n' >"$gr/emoji-selectors.txt"
printf 'Love \xe2\x9d\xa4\xef\xb8\x8f\xe2\x80\x8d\xf0\x9f\x94\xa5\n' >"$gr/emoji-joined.txt"
printf 'Thanks \xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd\n' >"$gr/emoji-tone.txt"
printf 'From \xf0\x9f\x87\xac\xf0\x9f\x87\xa7\n' >"$gr/emoji-flag.txt"

# Inputs that once crashed a harness, kept as regression tests.
for harness in image music options greeting; do
    if [[ -d "$fixtures/fuzz-$harness" ]]; then
        cp "$fixtures/fuzz-$harness"/* "$out/$harness/" 2>/dev/null || true
    fi
done
for harness in image music options greeting; do
    echo "seeds/$harness: $(ls "$out/$harness" | wc -l) files, $(cat "$out/$harness"/* | wc -c) bytes"
done
