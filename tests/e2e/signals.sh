# SIGINT and SIGTERM end a live run as Escape does: exit code 0, nothing of our own on stderr
# (so no sanitizer report either), the display's mode as it was before: full screen switches
# this display (1280 x 1024) to 1024 x 768 while the show draws and the signal gives the mode
# back. While "Go fullscreen?" is asked they end the program at once, the question gone; and
# SIGTERM during a capture leaves a playable video with its sound, as Ctrl+C does.
source "$(dirname "$0")/common.bash"

desktop="1280 1024"
[[ "$(display_size)" == "$desktop" ]] || fail "the test display is $(display_size), not $desktop"

stop_with() {   # signal, screen option
    local window geometry
    # Job control, so that the background program does not start with SIGINT ignored.
    set -m
    start_pellum "$2" --start 40
    set +m
    window=$(wait_window "P e l l u m" 30 --pid)
    if [[ $2 == --fullscreen ]]; then
        wait_display "1024 768" 30 "$1 $2" --running
        geometry=$(wait_geometry "$window" "1024x768+0+0" 10)
    fi
    # Into the show, music playing.
    wait_drawn "$window" 30
    [[ $2 != --fullscreen || "$(display_size)" == "1024 768" ]] || fail "$1 $2: the display is $(display_size) while the show draws"
    kill "-$1" "$pid"
    wait_exit 20
    [[ $status -eq 0 ]] || fail "$1 $2: exit code $status"
    expect_quiet "$1 $2"
    # Nothing else gives the mode back once the program is gone; the wait is for the server.
    wait_display "$desktop" 5 "$1 $2, after"
    echo "$1 $2: exit 0, ${geometry:+the display at 1024 768 and the window at $geometry while drawing, }the display $desktop after"
}

stop_during_question() {   # signal
    set -m
    start_pellum
    set +m
    wait_window "Pellum 2004" 30 >/dev/null
    kill "-$1" "$pid"
    wait_exit 10
    [[ $status -eq 0 ]] || fail "$1 during the question: exit code $status"
    expect_quiet "$1 during the question"
    # The box (shown by a process of its own) goes with the program.
    local deadline=$((SECONDS + 5))
    while xdotool search --onlyvisible --name "Pellum 2004" >/dev/null 2>&1; do
        ((SECONDS < deadline)) || fail "$1 during the question: the question is still shown"
        sleep 0.1
    done
    echo "$1 during the question: exit 0 at once, the question gone"
}

stop_during_question TERM
stop_during_question INT
stop_with TERM --windowed
stop_with INT --windowed
stop_with TERM --fullscreen
stop_with INT --fullscreen

stop_capture TERM "$workdir/stopped.mp4"
echo "capture SIGTERM: exit 0, a playable video of $frames frames and $audio s of sound"
