# Escape mid-show posts the quit event, and so does closing the window as a window manager does
# (WM_DELETE_WINDOW); either way the program ends promptly with exit code 0.
source "$(dirname "$0")/common.bash"

# Into the main part of the show: started there, and once its picture is drawn.
start_pellum --windowed --start 40
window=$(wait_window "P e l l u m" 30 --pid)
wait_drawn "$window" 30
press_escape "$window" 10
[[ $status -eq 0 ]] || fail "exit code $status after Escape"
expect_quiet "Escape"
echo "escape: exit 0"

start_pellum --windowed --start 40
window=$(wait_window "P e l l u m" 30 --pid)
wait_drawn "$window" 30
python3 "$(dirname "$0")/close_window.py" "$window" || fail "could not ask the window to close"
wait_exit 10
[[ $status -eq 0 ]] || fail "exit code $status after closing the window"
expect_quiet "closing the window"
echo "window closed: exit 0"
