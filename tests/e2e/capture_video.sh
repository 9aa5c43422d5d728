# Captures: a short video whose picture and sound last equally long, frames that are identical
# when the same span is captured twice, the same picture without an X display (SDL's offscreen
# driver), and a video still playable after Ctrl+C.
source "$(dirname "$0")/common.bash"

"$pellum" --capture "$workdir/short.mp4" --frames 90 2>"$workdir/stderr" || fail "video capture failed"
frames=$(ffprobe -v error -select_streams v:0 -count_frames -show_entries stream=nb_read_frames -of csv=p=0 "$workdir/short.mp4")
((frames == 90)) || fail "video holds $frames frames, not 90"
duration() { ffprobe -v error -select_streams "$1" -show_entries stream=duration -of csv=p=0 "$workdir/short.mp4"; }
video=$(duration v:0)
audio=$(duration a:0)
awk -v v="$video" -v a="$audio" 'BEGIN { d = v - a; if (d < 0) d = -d; exit !(d <= 1 / 60) }' ||
    fail "video lasts $video s, audio $audio s"
[[ ! -e "$workdir/short.mp4.frames.mkv" && ! -e "$workdir/short.mp4.music.wav" ]] || fail "temporary files left"
echo "video: 90 frames, video $video s, audio $audio s"

# The video's last frame shows the folder capture's picture: not flipped, no channels swapped
# (either changes some 77000 pixels or more by over 8%; the encoder's losses change a few hundred).
"$pellum" --capture "$workdir/last" --frames 90 --stills 89 2>/dev/null || fail "still capture failed"
ffmpeg -v error -i "$workdir/short.mp4" -vf "select=eq(n\,89)" -vframes 1 "$workdir/video_89.png"
differing=$(compare -metric AE -fuzz 8% "$workdir/video_89.png" "$workdir/last/frame_000089.png" null: 2>&1 || true)
[[ "$differing" =~ ^[0-9]+$ ]] && ((differing <= 4000)) || fail "video frame 89 differs from the still: $differing"
echo "video frame 89 matches the still ($differing pixels differ by over 8%)"

for run in first second; do
    "$pellum" --capture "$workdir/$run" --frames 330 --stills 0,150,329 2>/dev/null || fail "$run capture failed"
done
for file in frame_000000.png frame_000150.png frame_000329.png music.wav; do
    cmp -s "$workdir/first/$file" "$workdir/second/$file" || fail "$file differs between two captures"
done
echo "two captures of the same span are identical"

# Mesa's EGL drivers keep some memory until they are unloaded at exit, where LeakSanitizer can
# no longer name them; the window path above is checked for leaks, this one is not.
(unset DISPLAY; ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
    "$pellum" --capture "$workdir/offscreen" --frames 330 --stills 150,329 2>/dev/null) ||
    fail "capture without a display failed"
for file in frame_000150.png frame_000329.png; do
    differing=$(compare -metric AE -fuzz 2% "$workdir/first/$file" "$workdir/offscreen/$file" null: 2>&1 || true)
    [[ "$differing" =~ ^[0-9]+$ ]] && ((differing <= 100)) || fail "$file without a display: $differing pixels differ"
done
echo "the picture without a display is the window's"

stop_capture INT "$workdir/stopped.mp4"
echo "Ctrl+C: exit 0, a playable video of $frames frames and $audio s of sound"
