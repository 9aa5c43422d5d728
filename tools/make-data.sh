#!/usr/bin/env bash
# Regenerates the show's data files in data/ from the generators beside this script.
# Usage: tools/make-data.sh [music] [textures] [logo]   (no argument: all of them)
# Needs the --tools packages of scripts/install-deps.sh. Every generator is seeded, so a
# rerun gives the same decoded audio and the same pixels. Nothing outside data/ is written
# except a temporary folder, removed on exit.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
tools="$root/tools"
data="$root/data"
python=/usr/bin/python3          # Debian's interpreter, where python3-numpy and -cairo live
soundfont=/usr/share/sounds/sf2/FluidR3_GM.sf2

target_lufs=-16
fade_start=90                    # seconds; the picture fades to black over the same span
fade_length=6.1
music_length=99
limit=0.70                       # limiter ceiling, about -3.1 dBFS, leaves room for the codec

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$data"

integrated_lufs() {
  ffmpeg -hide_banner -nostats -i "$1" -af ebur128 -f null - 2>&1 |
    awk '/Integrated loudness:/ {section=1} section && $1 == "I:" {print $2; exit}'
}

make_music() {
  "$python" "$tools/music_midi.py" "$work/music.mid"
  fluidsynth -ni -q -g 0.5 -r 44100 -O float -T wav -F "$work/synth.wav" "$soundfont" "$work/music.mid"
  local shape="atrim=0:$music_length,afade=t=out:st=$fade_start:d=$fade_length"
  ffmpeg -hide_banner -loglevel error -y -i "$work/synth.wav" -af "$shape" -c:a pcm_f32le "$work/shaped.wav"
  local measured gain
  measured=$(integrated_lufs "$work/shaped.wav")
  gain=$(awk -v t="$target_lufs" -v m="$measured" 'BEGIN {printf "%.2f", t - m}')
  # The limiter only catches the odd bell transient; the fade comes last so the tail is exact silence.
  ffmpeg -hide_banner -loglevel error -y -i "$work/synth.wav" \
    -af "volume=${gain}dB,alimiter=limit=$limit:attack=2:release=40:level=disabled,$shape,apad=whole_dur=$music_length" \
    -ar 44100 -ac 2 -map_metadata -1 -fflags +bitexact -c:a pcm_s16le "$work/master.wav"
  oggenc -Q -q 5 -s 2004 -t "Chicken Surplus" -a "Pellum" -c "DESCRIPTION=Deck the Halls, traditional, arranged for Pellum" \
    -o "$data/chicken-surplus.ogg" "$work/master.wav"
  echo "music: synth at $measured LUFS, gain $gain dB -> data/chicken-surplus.ogg"
}

make_textures() {
  "$python" "$tools/textures.py" "$work"
  for name in txr1 txr3; do
    cjpeg -quality 90 -sample 1x1 -baseline -optimize -outfile "$data/$name.jpg" "$work/$name.ppm"
    echo "texture: data/$name.jpg"
  done
}

make_logo() {
  # The logo asks fontconfig for the face by name; make sure it is the packaged file.
  local face
  face=$(fc-match -f '%{file}' "Dancing Script:bold")
  if [[ "$face" != */DancingScript-Bold.otf ]]; then
    echo "logo: Dancing Script Bold not found (fonts-dancingscript), fontconfig gave $face" >&2
    exit 1
  fi
  "$python" "$tools/logo.py" "$data/santa4.png"
  echo "logo: data/santa4.png"
}

parts=("$@")
[[ ${#parts[@]} -eq 0 ]] && parts=(music textures logo)
for part in "${parts[@]}"; do
  case "$part" in
    music) make_music ;;
    textures) make_textures ;;
    logo) make_logo ;;
    *) echo "unknown part: $part (music, textures, logo)" >&2; exit 2 ;;
  esac
done
