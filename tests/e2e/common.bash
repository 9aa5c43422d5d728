# Shared helpers of the end-to-end scripts: start the program in the background with its
# output captured, find its windows with xdotool, and wait for it with a deadline.
set -euo pipefail

pellum=$(readlink -f "$1")
workdir=$(mktemp -d)
trap 'rm -rf "$workdir"; [[ -n "${pid:-}" ]] && kill "$pid" 2>/dev/null || true' EXIT
export SDL_AUDIODRIVER=dummy
# xdotool matches the message box's window name only in the C locale.
export LC_ALL=C

fail() { echo "FAIL: $*" >&2; [[ -f "$workdir/stderr" ]] && sed 's/^/  stderr: /' "$workdir/stderr" >&2; exit 1; }

# start_pellum [args...]: runs from the current directory, sets $pid.
start_pellum() {
    "$pellum" "$@" >"$workdir/stdout" 2>"$workdir/stderr" &
    pid=$!
}

# wait_exit SECONDS: waits for the program, sets $status; fails on timeout.
wait_exit() {
    local deadline=$((SECONDS + $1))
    while kill -0 "$pid" 2>/dev/null; do
        ((SECONDS < deadline)) || fail "still running after $1 s"
        sleep 0.1
    done
    set +e
    wait "$pid"
    status=$?
    set -e
    pid=
}

# wait_window NAME SECONDS [--pid]: prints the id of the first visible window whose name
# matches; with --pid only the program's own windows count (GL tests open windows of the same name).
wait_window() {
    local deadline=$((SECONDS + $2)) id filter=()
    [[ "${3:-}" == --pid ]] && filter=(--pid "$pid")
    while ((SECONDS < deadline)); do
        id=$(xdotool search --onlyvisible "${filter[@]}" --name "$1" 2>/dev/null | head -n 1 || true)
        [[ -n "$id" ]] && { echo "$id"; return 0; }
        kill -0 "$pid" 2>/dev/null || fail "exited before window '$1' appeared"
        sleep 0.1
    done
    fail "no window '$1' after $2 s"
}

# press_escape WINDOW SECONDS: sends Escape to the window, again each second until the program
# has exited (a key sent while the window is still being set up can be lost), then waits.
press_escape() {
    local deadline=$((SECONDS + $2))
    while kill -0 "$pid" 2>/dev/null && ((SECONDS < deadline)); do
        xdotool key --window "$1" Escape 2>/dev/null || true
        for _ in 1 2 3 4 5 6 7 8 9 10; do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
    done
    wait_exit 1
}

# stop_capture SIGNAL OUT: starts a video capture to OUT, sends SIGNAL after 4 s and checks that
# the capture still ends well: exit 0, the interruption reported, a video with frames and sound
# that decodes without errors. Sets $frames and $audio (seconds).
stop_capture() {
    # Job control, so that the background program does not start with SIGINT ignored.
    set -m
    "$pellum" --capture "$2" 2>"$workdir/stderr" &
    pid=$!
    set +m
    sleep 4
    kill -"$1" "$pid"
    wait_exit 60
    [[ $status -eq 0 ]] || fail "capture: exit code $status after SIG$1"
    grep -q "interrupted" "$workdir/stderr" || fail "capture: no interruption reported after SIG$1"
    frames=$(ffprobe -v error -select_streams v:0 -count_frames -show_entries stream=nb_read_frames -of csv=p=0 "$2")
    ((frames > 0)) || fail "capture: the interrupted video holds no frame"
    audio=$(ffprobe -v error -select_streams a:0 -show_entries stream=duration -of csv=p=0 "$2")
    awk -v a="$audio" 'BEGIN { exit !(a > 0) }' || fail "capture: the interrupted video has no sound"
    ffmpeg -v error -i "$2" -f null - 2>"$workdir/decode" || fail "capture: the video does not decode"
    [[ ! -s "$workdir/decode" ]] || fail "capture: decoding errors: $(head -n 3 "$workdir/decode")"
}
