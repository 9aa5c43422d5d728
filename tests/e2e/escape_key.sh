# Escape mid-show posts the quit event; the program ends promptly with exit code 0.
source "$(dirname "$0")/common.bash"
start_pellum --windowed
window=$(wait_window "P e l l u m" 30 --pid)
sleep 6   # into the main part of the show
press_escape "$window" 10
[[ $status -eq 0 ]] || fail "exit code $status after Escape"
echo "escape: exit 0"
