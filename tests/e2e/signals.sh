# SIGINT and SIGTERM end a live run as Escape does: exit code 0, nothing on stderr (so no
# sanitizer report either), the display's mode as it was before; while "Go fullscreen?" is
# asked they end the program at once, the question gone and no window opened; and SIGTERM
# during a capture leaves a playable video with its sound, as Ctrl+C does.
source "$(dirname "$0")/common.bash"

stop_with() {   # signal, screen option
    local before after
    before=$(xdotool getdisplaygeometry)
    # Job control, so that the background program does not start with SIGINT ignored.
    set -m
    start_pellum "$2"
    set +m
    wait_window "P e l l u m" 30 --pid >/dev/null
    sleep 3   # into the show, music playing
    kill "-$1" "$pid"
    wait_exit 20
    [[ $status -eq 0 ]] || fail "$1 $2: exit code $status"
    # Under Xvfb full screen falls back to a window, with one INFO line saying so.
    grep -v '^INFO Unable to set fullscreen, falling back to windowed$' "$workdir/stderr" >"$workdir/other" || true
    [[ ! -s "$workdir/other" ]] || fail "$1 $2: wrote to stderr: $(head -n 3 "$workdir/other")"
    after=$(xdotool getdisplaygeometry)
    [[ "$after" == "$before" ]] || fail "$1 $2: display $before before, $after after"
    echo "$1 $2: exit 0, display $after"
}

stop_during_question() {   # signal
    set -m
    start_pellum
    set +m
    wait_window "Pellum 2004" 30 >/dev/null
    kill "-$1" "$pid"
    wait_exit 10
    [[ $status -eq 0 ]] || fail "$1 during the question: exit code $status"
    [[ ! -s "$workdir/stderr" ]] || fail "$1 during the question: wrote to stderr: $(head -n 3 "$workdir/stderr")"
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

stop_capture TERM "$workdir/stopped.mp4"
echo "capture SIGTERM: exit 0, a playable video of $frames frames and $audio s of sound"
