# Captures: a short video whose picture and sound last equally long, made without opening a sound
# device, a Matroska video at 60000/1001 fps, frames that are identical
# when the same span is captured twice, the same picture without an X display (SDL's offscreen
# driver), and a video still playable after Ctrl+C.
source "$(dirname "$0")/common.bash"

# No sound device is opened: SDL's disk driver would make its file as soon as one were.
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$workdir/device.raw" \
    "$pellum" --capture "$workdir/short.mp4" --frames 90 2>"$workdir/stderr" || fail "video capture failed"
[[ ! -e "$workdir/device.raw" ]] || fail "the capture opened a sound device"
frames=$(ffprobe -v error -select_streams v:0 -count_frames -show_entries stream=nb_read_frames -of csv=p=0 "$workdir/short.mp4")
((frames == 90)) || fail "video holds $frames frames, not 90"
# A stream's duration in seconds; an empty or "N/A" answer fails rather than reading as 0.
duration() {
    local seconds
    seconds=$(ffprobe -v error -select_streams "$1" -show_entries stream=duration -of csv=p=0 "$workdir/short.mp4")
    [[ $seconds =~ ^[0-9]+(\.[0-9]+)?$ ]] || fail "no duration of stream $1: '$seconds'"
    echo "$seconds"
}
video=$(duration v:0)
audio=$(duration a:0)
awk -v v="$video" -v a="$audio" 'BEGIN { d = v - a; if (d < 0) d = -d; exit !(v > 0 && d <= 1 / 60) }' ||
    fail "video lasts $video s, audio $audio s"
codecs=$(ffprobe -v error -show_entries stream=codec_name -of csv=p=0 "$workdir/short.mp4" | paste -sd,)
[[ $codecs == h264,aac ]] || fail "the video's streams are $codecs, not H.264 and AAC"
[[ ! -e "$workdir/short.mp4.frames.mkv" && ! -e "$workdir/short.mp4.music.wav" ]] || fail "temporary files left"
echo "video: H.264 + AAC, 90 frames, video $video s, audio $audio s"

# Matroska at the NTSC-style rate: Matroska keeps times in milliseconds, so ffprobe gives back
# the rate only to within 0.01 (60 fps reads as exactly 60); the span is 60 × 1001 / 60000 s.
"$pellum" --capture "$workdir/ntsc.mkv" --fps 60000/1001 --frames 60 2>"$workdir/stderr" || fail ".mkv capture failed"
grep -q "^pellum: 60 frames (1.001 s) written to" "$workdir/stderr" || fail ".mkv: not 60 frames over 1.001 s"
probe() { ffprobe -v error "$@" -of default=nw=1:nk=1 "$workdir/ntsc.mkv"; }
[[ "$(probe -show_entries format=format_name)" == matroska* ]] || fail ".mkv: not a Matroska file"
rate=$(probe -select_streams v:0 -show_entries stream=r_frame_rate)
awk -v r="$rate" 'BEGIN { split(r, f, "/"); d = f[1] / f[2] - 60000 / 1001; exit !(d < 0.01 && d > -0.01) }' ||
    fail ".mkv: frame rate $rate, not 60000/1001"
frames=$(probe -select_streams v:0 -count_frames -show_entries stream=nb_read_frames)
((frames == 60)) || fail ".mkv holds $frames frames, not 60"
[[ "$(probe -select_streams a:0 -show_entries stream=codec_type)" == audio ]] || fail ".mkv has no sound"
echo ".mkv at 60000/1001: 60 frames, rate $rate, with sound"

# The video's last frame shows the folder capture's picture: not flipped, no channels swapped
# (either changes some 77000 pixels or more by over 8 % (20/255); the encoder's losses change a few
# hundred).
"$pellum" --capture "$workdir/last" --frames 90 --stills 89 2>/dev/null || fail "still capture failed"
ffmpeg -v error -i "$workdir/short.mp4" -vf "select=eq(n\,89)" -vframes 1 "$workdir/video_89.png"
match_frame "$workdir/last/frame_000089.png" "$workdir/video_89.png" 20 4000 "video frame 89 against the still"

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
    match_frame "$workdir/first/$file" "$workdir/offscreen/$file" 5 100 "$file without a display"
done
echo "the picture without a display is the window's"

stop_capture INT "$workdir/stopped.mp4"
echo "Ctrl+C: exit 0, a playable video of $frames frames and $audio s of sound"
