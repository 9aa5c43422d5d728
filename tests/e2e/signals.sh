# SIGINT and SIGTERM end a live run as Escape does: exit code 0, nothing on stderr (so no
# sanitizer report either), the display's mode as it was before; and SIGTERM during a capture
# leaves a playable video with its sound, as Ctrl+C does.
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

stop_with TERM --windowed
stop_with INT --windowed
stop_with TERM --fullscreen

stop_capture TERM "$workdir/stopped.mp4"
echo "capture SIGTERM: exit 0, a playable video of $frames frames and $audio s of sound"
