# Captures at other sizes: at 2048 × 1536 a still scaled down to 1024 × 768 matches the golden
# frame; at 1920 × 1080 the bars left and right are black and the picture between them matches
# it too; sizes that no encoder or GL should get are refused as a bad command line.
source "$(dirname "$0")/common.bash"
golden=$golden_folder
stills=150,1200,2700

# The bounds leave room for the scale (finer sheet edges, a resampled picture, and text drawn
# from the large face: crisp edges where the golden frame has the small face magnified, 5500-
# 9300 pixels off along the glyph outlines, 33-35 dB) but not for a moved or missing layer:
# shifting the picture 4 pixels gives under 26 dB and over 40000 pixels off by 10 %.
minPsnr=31
maxOff=15000
matches() {   # matches NAME PICTURE: the 1024 × 768 picture against the golden frame
    local psnr off
    psnr=$(compare -metric PSNR "$golden/$1" "$2" null: 2>&1 || true)
    off=$(compare -metric AE -fuzz 10% "$golden/$1" "$2" null: 2>&1 || true)
    [[ "$off" =~ ^[0-9]+$ ]] || fail "$1: cannot compare ($off)"
    awk -v p="$psnr" -v m="$minPsnr" 'BEGIN { exit !(p == "inf" || p + 0 >= m) }' \
        || fail "$2: $psnr dB against $1"
    ((off <= maxOff)) || fail "$2: $off pixels off by more than 10 % against $1"
    echo "$2: $psnr dB, $off pixels off"
}
size_of() { identify -format '%wx%h' "$1"; }

for size in 2048x1536 1920x1080; do
    "$pellum" --capture "$workdir/$size" --size "$size" --stills "$stills" --stills-only --frames 2701 \
        2>"$workdir/stderr" || fail "capture at $size failed"
done
for number in ${stills//,/ }; do
    name=$(printf 'frame_%06d.png' "$number")
    large="$workdir/2048x1536/$name"
    wide="$workdir/1920x1080/$name"
    [[ $(size_of "$large") == 2048x1536 ]] || fail "$large is $(size_of "$large")"
    [[ $(size_of "$wide") == 1920x1080 ]] || fail "$wide is $(size_of "$wide")"
    convert "$large" -filter box -resize 1024x768 "$workdir/large_$name"
    matches "$name" "$workdir/large_$name"
    (($(brightest "$wide" 240x1080+0+0) == 0)) || fail "$wide: the left bar is not black"
    (($(brightest "$wide" 240x1080+1680+0) == 0)) || fail "$wide: the right bar is not black"
    convert "$wide" -crop 1440x1080+240+0 +repage -filter triangle -resize '1024x768!' "$workdir/wide_$name"
    matches "$name" "$workdir/wide_$name"
done

# A video at the size: the encoder gets the frames whole and upright (frame 299, 4983 ms, the
# logo over black just before the sheet, against a still of the same frame: a flipped
# picture gives 13.5 dB).
"$pellum" --capture "$workdir/wide.mp4" --size 1920x1080 --frames 300 2>"$workdir/stderr" || fail "video at 1920x1080 failed"
"$pellum" --capture "$workdir/still" --size 1920x1080 --stills 299 --stills-only --frames 300 2>"$workdir/stderr" \
    || fail "still at 1920x1080 failed"
video=$(ffprobe -v error -select_streams v:0 -show_entries stream=width,height,nb_frames -of csv=p=0 "$workdir/wide.mp4")
[[ "$video" == 1920,1080,300 ]] || fail "the video is $video (width, height, frames)"
ffmpeg -v error -i "$workdir/wide.mp4" -vf "select=eq(n\,299)" -frames:v 1 -y "$workdir/video_299.png"
psnr=$(compare -metric PSNR "$workdir/still/frame_000299.png" "$workdir/video_299.png" null: 2>&1 || true)
awk -v p="$psnr" 'BEGIN { exit !(p == "inf" || p + 0 >= 30) }' || fail "the video's last frame: $psnr dB against the still"
echo "video at 1920x1080: 300 frames, the last at $psnr dB against the still"

# Refused before anything is drawn: one line alone, exit 2.
for size in 1921x1080 1920x1079 318x240 7682x4320 7680x4322 1920 x 1920x1080x2 abc; do
    set +e
    "$pellum" --capture "$workdir/refused" --size "$size" 2>"$workdir/stderr"
    status=$?
    set -e
    ((status == 2)) || fail "--size $size: exit code $status"
    [[ $(our_lines | head -n 1) == "pellum: bad size '$size' ("* ]] || fail "--size $size: $(our_lines | head -n 1)"
    [[ $(wc -l <"$workdir/stderr") -eq 1 ]] || fail "--size $size: more than the one line"
done
[[ ! -e "$workdir/refused" ]] || fail "a refused size still made the output folder"
echo "frame sizes: 2048x1536 and 1920x1080 match the golden frames; bad sizes refused"
