# The real "Go fullscreen?" box: Return answers Yes, Escape answers No (a window, nothing of our
# own logged). Yes gives full screen where the display offers 1024 x 768 (the window at the
# screen's corner, nothing logged) and otherwise a centred window with the fallback INFO line; the
# tests' own Xvfb (1280 x 1024 only) takes the fallback.
source "$(dirname "$0")/common.bash"

answer_and_quit() {   # key, yes|no
    start_pellum
    local box
    box=$(wait_window "Pellum 2004" 30)
    xdotool windowfocus --sync "$box" || fail "could not focus the question"
    xdotool key --window "$box" "$1" || fail "could not answer the question"
    local window X=0 Y=0 WIDTH=0 HEIGHT=0 SCREEN WINDOW
    window=$(wait_window "P e l l u m" 30 --pid)
    sleep 1
    eval "$(xdotool getwindowgeometry --shell "$window")"
    press_escape "$window" 20
    [[ $status -eq 0 ]] || fail "$1: exit code $status"
    ((WIDTH == 1024 && HEIGHT == 768)) || fail "$1: the window is $WIDTH x $HEIGHT"
    local fallback="INFO Unable to set fullscreen, falling back to windowed"
    if [[ $2 == no ]]; then
        expect_quiet "$1: windowed start"
        echo "$1: exit 0, a window at $X,$Y"
    elif [[ "$(our_lines)" == "$fallback" ]]; then
        ((X > 0 && Y > 0)) || fail "$1: a fallback window at the corner ($X,$Y)"
        echo "$1: exit 0, no 1024 x 768 mode: the fallback line and a window at $X,$Y"
    else
        expect_quiet "$1: full screen"
        ((X == 0 && Y == 0)) || fail "$1: neither the fallback line nor full screen (window at $X,$Y)"
        echo "$1: exit 0, full screen"
    fi
}

answer_and_quit Return yes
answer_and_quit Escape no
