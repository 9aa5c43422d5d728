# On a display too small for 1024 × 768 the window opens at the largest 4:3 size that fits
# (here 960 × 720 on a 1280 × 720 screen) and draws its picture there.
if [[ -z "${PELLUM_SMALL_SCREEN:-}" ]]; then
    # The same script again on a display of its own, so that only the screen size differs.
    exec bash "$(dirname "$0")/own_display.sh" 1280x720x24 env PELLUM_SMALL_SCREEN=1 bash "$0" "$1"
fi
source "$(dirname "$0")/common.bash"

start_pellum --windowed --no-sound
window=$(wait_window "P e l l u m" 30 --pid)
geometry=$(wait_geometry "$window" "960x720+*+*" 10)
# The logo band fades in over black; it lies (show units 128 to 640 of 768) between rows 120
# and 600 of the picture.
wait_drawn "$window" 30 960x480+0+120
[[ $(identify -format '%wx%h' "$workdir/shot.png") == 960x720 ]] || fail "the window's pixels are not 960x720"
press_escape "$window" 10
[[ $status -eq 0 ]] || fail "exit code $status after Escape"
expect_quiet "a fitted window"
echo "window fits: $geometry on a 1280x720 screen, drawn, exit 0"
