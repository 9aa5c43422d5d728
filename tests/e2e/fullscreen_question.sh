# The real "Go fullscreen?" box: Return answers Yes (full screen, which falls back to a window
# under Xvfb with its INFO line), Escape answers No (windowed, nothing logged).
source "$(dirname "$0")/common.bash"

answer_and_quit() {   # key, expect_fallback_line
    start_pellum
    local box
    box=$(wait_window "Pellum 2004" 30)
    xdotool windowfocus --sync "$box" || fail "could not focus the question"
    xdotool key --window "$box" "$1" || fail "could not answer the question"
    local window
    window=$(wait_window "P e l l u m" 30 --pid)
    sleep 1
    press_escape "$window" 20
    [[ $status -eq 0 ]] || fail "$1: exit code $status"
    if [[ $2 == yes ]]; then
        grep -qx "INFO Unable to set fullscreen, falling back to windowed" "$workdir/stderr" ||
            fail "$1: no fallback line"
    else
        [[ ! -s "$workdir/stderr" ]] || fail "$1: windowed start wrote to the console"
    fi
    echo "$1: exit 0"
}

answer_and_quit Return yes
answer_and_quit Escape no
