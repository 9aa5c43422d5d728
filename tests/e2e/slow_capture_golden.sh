# A 60 fps capture of the whole show into a folder: exactly the frames the show presents
# (positions truncated to whole milliseconds, the last at 96099 ms: 5766 frames), the music of
# the same span, the sheet from the frame at 5000 ms, and frames at about 2.5, 7.5, 20, 30, 45, 70
# and 93 s that match the references in tests/golden (scripts/update-golden.sh makes them).
source "$(dirname "$0")/common.bash"
golden=$golden_folder
stills=299,300,5765
for reference in "$golden"/frame_*.png; do
    number=$(basename "$reference" .png)
    stills+=",$((10#${number#frame_}))"
done

"$pellum" --capture "$workdir/frames" --stills "$stills" 2>"$workdir/stderr" || fail "capture failed"
grep -q "^pellum: 5766 frames (96.100 s) written to" "$workdir/stderr" || fail "not 5766 frames"
[[ -f "$workdir/frames/frame_005765.png" ]] || fail "no frame 5765"

# 96.1 s of stereo 16-bit at 44100 Hz after the 44-byte header.
size=$(stat -c %s "$workdir/frames/music.wav")
((size == 44 + 4238010 * 4)) || fail "music.wav holds $(((size - 44) / 4)) frames, not 4238010"

pixel() { convert "$1" -crop 1x1+"$2"+"$3" -format '%[fx:int(255*(r+g+b)/3)]' info:; }
# Left of the logo's artwork the band is see-through: black before the sheet, the sheet after.
(($(pixel "$workdir/frames/frame_000299.png" 20 150) == 0)) || fail "sheet drawn before 5000 ms"
(($(pixel "$workdir/frames/frame_000300.png" 20 150) > 40)) || fail "no sheet at 5000 ms"

for reference in "$golden"/frame_*.png; do
    name=$(basename "$reference")
    match_golden "$workdir/frames/$name" "$name" "$name"
done
echo "capture: 5766 frames, music 96.1 s, golden frames match"
