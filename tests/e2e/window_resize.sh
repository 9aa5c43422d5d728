# A live window resized mid-show keeps drawing: the 4:3 picture fills the new size between
# black bars, in a wide and in a tall window, and the show still ends with Escape.
source "$(dirname "$0")/common.bash"

# shot WINDOW: the window's pixels as a PNG in $workdir/shot.png.
shot() { import -window "$1" "$workdir/shot.png"; }
size_of() { identify -format '%wx%h' "$1"; }
# resize_to WINDOW W H: resizes and waits until a shot has that size.
resize_to() {
    local deadline=$((SECONDS + 10))
    xdotool windowsize "$1" "$2" "$3"
    while ((SECONDS < deadline)); do
        sleep 0.5
        shot "$1"
        [[ $(size_of "$workdir/shot.png") == "$2x$3" ]] && return 0
    done
    fail "the window is $(size_of "$workdir/shot.png"), not $2x$3, after resizing"
}
# drawn_twice BARS PICTURE: two shots, the second taken once the picture has changed (the show
# is moving, not a stale frame; at most 10 s), both show content between black bars.
drawn_twice() {
    local changed=0 deadline=$((SECONDS + 10))
    shot "$window"; cp "$workdir/shot.png" "$workdir/first.png"
    while ((SECONDS < deadline)); do
        sleep 0.5
        shot "$window"
        changed=$(compare -metric AE "$workdir/first.png" "$workdir/shot.png" null: 2>&1 || true)
        [[ "$changed" =~ ^[0-9]+$ ]] && ((changed > 0)) && break
    done
    [[ "$changed" =~ ^[0-9]+$ ]] && ((changed > 0)) || fail "the picture at $(size_of "$workdir/shot.png") stands still"
    for image in "$workdir/first.png" "$workdir/shot.png"; do
        for bar in $1; do
            (($(brightest "$image" "$bar") == 0)) || fail "$bar of $(size_of "$image") is not black"
        done
        (($(brightest "$image" "$2") > 40)) || fail "nothing drawn in $2 of $(size_of "$image")"
    done
}

# Into the sheet, which moves every frame: started there, and once its picture is drawn.
start_pellum --windowed --no-sound --start 40
window=$(wait_window "P e l l u m" 30 --pid)
wait_drawn "$window" 30
xdotool windowmove "$window" 0 0   # a shot holds only what lies on the screen
# Wide: a 800 × 600 picture with 200-pixel bars left and right.
resize_to "$window" 1200 600
drawn_twice "200x600+0+0 200x600+1000+0" "800x600+200+0"
# Tall: a 640 × 480 picture with 160-pixel bars above and below.
resize_to "$window" 640 800
drawn_twice "640x160+0+0 640x160+0+640" "640x480+0+160"
press_escape "$window" 10
[[ $status -eq 0 ]] || fail "exit code $status after Escape"
expect_quiet "a resized window"
echo "window resize: drawn at 1200x600 and 640x800, exit 0"
