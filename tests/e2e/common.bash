# Shared helpers of the end-to-end scripts: start the program in the background with its
# output captured, find its windows with xdotool, and wait with a deadline for what it does
# (its exit, a window, a drawn picture, a size, a title, a display mode).
# Scripts run from any folder: the project's files are found from this file's own place, and
# scratch files go to a folder under $TMPDIR that is removed at exit.
set -euo pipefail

project=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
golden_folder=$project/tests/golden
pellum=$(readlink -f "$1")
workdir=$(mktemp -d -t pellum-test.XXXXXX)
# $pid is the program started last; a script that starts another keeps its id in $other_pid.
trap 'for p in ${pid:-} ${other_pid:-}; do kill "$p" 2>/dev/null; done; rm -rf "$workdir"' EXIT
export SDL_AUDIODRIVER=dummy
# xdotool matches the message box's window name only in the C locale.
export LC_ALL=C

fail() { echo "FAIL: $*" >&2; [[ -f "$workdir/stderr" ]] && sed 's/^/  stderr: /' "$workdir/stderr" >&2; exit 1; }

# our_lines [FILE]: the program's own lines of its stderr (default $workdir/stderr): its
# "pellum:" reasons, its log lines and any sanitizer report. A driver's warnings are not ours.
our_lines() {
    grep -E '^(pellum: |INFO |DEBUG)|Sanitizer|runtime error:' "${1:-$workdir/stderr}" || true
}

# expect_quiet WHAT: the program printed nothing of its own.
expect_quiet() {
    [[ -z "$(our_lines)" ]] || fail "$1: printed $(our_lines | head -n 3)"
}

# expect_own_line PATTERN: the program's only line of its own matches the glob PATTERN.
expect_own_line() {
    local lines
    lines=$(our_lines)
    [[ -n "$lines" && "$lines" != *$'\n'* ]] || fail "expected one line of our own, got: '$lines'"
    # shellcheck disable=SC2053   # PATTERN is a glob on purpose
    [[ "$lines" == $1 ]] || fail "stderr '$lines', expected '$1'"
}

# start_pellum [args...]: runs from the current folder, sets $pid.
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

# exited_before WHAT: fails for a program that ended too soon, with its exit code where this
# shell started it (in a command substitution it is the outer shell's child).
exited_before() {
    local code=0
    [[ $BASHPID == "$$" ]] || fail "exited before $1"
    wait "$pid" 2>/dev/null || code=$?
    fail "exited with code $code before $1"
}

# wait_window NAME SECONDS [--pid]: prints the id of the first visible window whose name
# matches; with --pid only the program's own windows count (GL tests open windows of the same name).
wait_window() {
    local deadline=$((SECONDS + $2)) id filter=()
    [[ "${3:-}" == --pid ]] && filter=(--pid "$pid")
    while ((SECONDS < deadline)); do
        id=$(xdotool search --onlyvisible "${filter[@]}" --name "$1" 2>/dev/null | head -n 1 || true)
        [[ -n "$id" ]] && { echo "$id"; return 0; }
        kill -0 "$pid" 2>/dev/null || exited_before "window '$1' appeared"
        sleep 0.1
    done
    fail "no window '$1' after $2 s"
}

# brightest IMAGE [CROP]: the brightest channel of IMAGE (or of its CROP, WxH+X+Y), 0 to 255.
brightest() {
    local crop=()
    [[ -n "${2:-}" ]] && crop=(-crop "$2" +repage)
    convert "$1" "${crop[@]}" -format '%[fx:int(255*maxima)]' info:
}

# wait_drawn WINDOW SECONDS [CROP]: until a shot of the window ($workdir/shot.png) holds a drawn
# picture, some channel above 40 of 255 (in CROP when given): the window is black until the
# show's first frame, and the show itself starts over black.
wait_drawn() {
    local deadline=$((SECONDS + $2)) bright=none
    while ((SECONDS < deadline)); do
        if import -window "$1" "$workdir/shot.png" 2>/dev/null; then
            bright=$(brightest "$workdir/shot.png" "${3:-}")
            ((bright > 40)) && return 0
        fi
        kill -0 "$pid" 2>/dev/null || exited_before "drawing a picture"
        sleep 0.1
    done
    fail "no picture drawn${3:+ in $3} after $2 s (brightest $bright of 255)"
}

# geometry_of WINDOW: the window's size and place on the screen, as WxH+X+Y.
geometry_of() {
    local X=0 Y=0 WIDTH=0 HEIGHT=0 SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$1")"
    echo "${WIDTH}x${HEIGHT}+$X+$Y"
}

# wait_geometry WINDOW PATTERN SECONDS: until the window's WxH+X+Y matches the glob PATTERN
# (a window is mapped, placed and resized in steps); prints it.
wait_geometry() {
    local deadline=$((SECONDS + $3)) geometry=""
    while ((SECONDS < deadline)); do
        geometry=$(geometry_of "$1" 2>/dev/null || true)
        # shellcheck disable=SC2053   # PATTERN is a glob on purpose
        [[ "$geometry" == $2 ]] && { echo "$geometry"; return 0; }
        sleep 0.1
    done
    fail "the window is $geometry, not $2, after $3 s"
}

# display_size: the display's current mode, "W H".
display_size() { xdotool getdisplaygeometry; }

# wait_display "W H" SECONDS WHAT [--running]: until the display's mode is W x H; with --running
# the program must still run meanwhile (the mode is to be seen while it draws).
wait_display() {
    local deadline=$((SECONDS + $2)) size=""
    while ((SECONDS < deadline)); do
        size=$(display_size)
        [[ "$size" == "$1" ]] && return 0
        [[ "${4:-}" != --running ]] || kill -0 "$pid" 2>/dev/null || fail "$3: exited with the display at $size, not $1"
        sleep 0.1
    done
    fail "$3: the display is $size, not $1, after $2 s"
}

# wait_title WINDOW PATTERN SECONDS: until the window's title matches the glob PATTERN; prints it.
wait_title() {
    local deadline=$((SECONDS + $3)) title=""
    while ((SECONDS < deadline)); do
        title=$(xdotool getwindowname "$1" 2>/dev/null || true)
        # shellcheck disable=SC2053   # PATTERN is a glob on purpose
        [[ "$title" == $2 ]] && { echo "$title"; return 0; }
        kill -0 "$pid" 2>/dev/null || fail "exited while waiting for the title '$2'"
        sleep 0.1
    done
    fail "title '$title', expected '$2' within $3 s"
}

# The title while paused, "Pellum — paused m:ss / 1:36"; paused_seconds TITLE gives m:ss in seconds.
paused_title="Pellum — paused [0-9]:[0-5][0-9] / 1:36"
paused_seconds() {
    local clock=${1#*paused }
    clock=${clock%% /*}
    echo $((10#${clock%%:*} * 60 + 10#${clock#*:}))
}

# start_losing_device ARGS...: starts the program with SDL's disk driver standing for the sound
# device and a file-size limit of 400 KiB (about two seconds of 16-bit stereo at 44100 Hz) past
# which its writes fail (SIGXFSZ ignored: EFBIG instead), so SDL reports the device removed.
start_losing_device() {
    export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$workdir/heard.raw
    ( ulimit -f 400; trap '' XFSZ; exec "$pellum" "$@" ) >"$workdir/stdout" 2>"$workdir/stderr" &
    pid=$!
}

# wait_device_lost SECONDS: until the program has said the device is lost, still running.
wait_device_lost() {
    local deadline=$((SECONDS + $1))
    until grep -q "Sound device lost" "$workdir/stderr"; do
        ((SECONDS < deadline)) || fail "no word of the lost device after $1 s"
        kill -0 "$pid" 2>/dev/null || fail "exited after losing the device"
        sleep 0.2
    done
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

# stop_capture SIGNAL OUT: starts a video capture to OUT, sends SIGNAL once frames are encoded
# and checks that the capture still ends well: exit 0, the interruption reported, a video with
# frames and sound that decodes without errors. Sets $frames and $audio (seconds).
stop_capture() {
    # Job control, so that the background program does not start with SIGINT ignored.
    set -m
    "$pellum" --capture "$2" 2>"$workdir/stderr" &
    pid=$!
    set +m
    # The frames go to OUT.frames.mkv as they are encoded, written in blocks of 32 KiB of which
    # the header is a small part: once the file holds more than 16 KiB, frames are in it.
    local frames_file=$2.frames.mkv deadline=$((SECONDS + 60))
    until [[ -f "$frames_file" ]] && (($(stat -c %s "$frames_file") > 16384)); do
        ((SECONDS < deadline)) || fail "capture: no frame encoded after 60 s"
        kill -0 "$pid" 2>/dev/null || fail "capture: ended before the signal"
        sleep 0.1
    done
    kill -"$1" "$pid"
    wait_exit 60
    [[ $status -eq 0 ]] || fail "capture: exit code $status after SIG$1"
    grep -q "interrupted" "$workdir/stderr" || fail "capture: no interruption reported after SIG$1"
    frames=$(ffprobe -v error -select_streams v:0 -count_frames -show_entries stream=nb_read_frames -of csv=p=0 "$2")
    ((frames > 0)) || fail "capture: the interrupted video holds no frame"
    audio=$(ffprobe -v error -select_streams a:0 -show_entries stream=duration -of csv=p=0 "$2")
    # An empty or "N/A" duration is no sound; awk would compare it as a string, above "0".
    [[ $audio =~ ^[0-9]+(\.[0-9]+)?$ ]] && awk -v a="$audio" 'BEGIN { exit !(a > 0) }' ||
        fail "capture: the interrupted video has no sound (duration '$audio')"
    ffmpeg -v error -i "$2" -f null - 2>"$workdir/decode" || fail "capture: the video does not decode"
    [[ ! -s "$workdir/decode" ]] || fail "capture: decoding errors: $(head -n 3 "$workdir/decode")"
}

# match_frame REFERENCE FRAME STEP LIMIT WHAT: at most LIMIT pixels of FRAME may differ from
# REFERENCE by more than STEP (of 255) in some channel; prints the count.
match_frame() {
    local report differing
    report=$("$(dirname "$pellum")/compare_frames" "$1" "$2" "$3" 0 2>&1) || fail "$5: cannot compare ($report)"
    differing=$(sed -n '1s/^[^:]*: \([0-9]*\) pixels differ .*/\1/p' <<<"$report")
    [[ -n "$differing" ]] || fail "$5: cannot compare ($report)"
    ((differing <= $4)) || fail "$5: $differing pixels differ from $(basename "$1") by more than $3/255"
    echo "$5: $differing pixels differ by more than $3/255"
}

# match_golden FRAME NAME WHAT: FRAME against tests/golden/NAME. Mesa's software renderer gives
# the same pixels run to run; the step (2 %) and the count leave room for small rasterisation
# differences between versions, not for a missing or moved effect (the dimmest layer, the
# downsampled glow, changes some 27000 pixels by more than 2 % when left out).
match_golden() {
    match_frame "$golden_folder/$2" "$1" 5 800 "$3"
}
