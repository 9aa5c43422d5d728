# On a display too small for 1024 × 768 the window opens at the largest 4:3 size that fits
# (here 960 × 720 on a 1280 × 720 screen) and draws its picture there.
if [[ -z "${PELLUM_SMALL_SCREEN:-}" ]]; then
    # The same script again on a display of its own, so that only the screen size differs.
    exec bash "$(dirname "$0")/own_display.sh" 1280x720x24 env PELLUM_SMALL_SCREEN=1 bash "$0" "$1"
fi
source "$(dirname "$0")/common.bash"

start_pellum --windowed --no-sound
window=$(wait_window "P e l l u m" 30 --pid)
sleep 3   # the logo band fades in over black
geometry=$(xdotool getwindowgeometry "$window" | awk '/Geometry/ { print $2 }')
[[ "$geometry" == 960x720 ]] || fail "the window is $geometry on a 1280x720 screen, not 960x720"
import -window "$window" "$workdir/shot.png"
[[ $(identify -format '%wx%h' "$workdir/shot.png") == 960x720 ]] || fail "the window's pixels are not 960x720"
# The band (show units 128 to 640 of 768) lies between rows 120 and 600 of the picture.
bright=$(convert "$workdir/shot.png" -crop 960x480+0+120 +repage -format '%[fx:int(255*maxima)]' info:)
((bright > 40)) || fail "nothing drawn in the band"
press_escape "$window" 10
[[ $status -eq 0 ]] || fail "exit code $status after Escape"
echo "window fits: 960x720 on a 1280x720 screen, exit 0"
