# The real "Go fullscreen?" box and the display's mode, on a display of 1280 x 1024 that offers
# 1024 x 768. Return answers Yes: the mode switches to 1024 x 768, the window covers it from the
# corner and the show draws, nothing of our own logged; Alt+Enter and F11 then do nothing; Escape
# gives the mode back, and so does the show's natural end (--fullscreen, no question). --loop
# asks once: the show plays on past its end with no second question and the mode held. Escape
# answers No: a window, where Alt+Enter and F11 change no mode. On a display without 1024 x 768
# (Xvfb at 1280 x 1024) Yes falls back to a centred window with one INFO line.
source "$(dirname "$0")/common.bash"

desktop="1280 1024"
fallback="INFO Unable to set fullscreen, falling back to windowed"

# answer KEY: waits for the question, answers it with KEY and prints the show's window.
answer() {
    local box
    box=$(wait_window "Pellum 2004" 30)
    xdotool windowfocus --sync "$box" || fail "could not focus the question"
    xdotool key --window "$box" "$1" || fail "could not answer the question"
    wait_window "P e l l u m" 30 --pid
}

# ends_well WHAT: Escape ends the show with exit 0, nothing of our own logged, the desktop's mode back.
ends_well() {
    press_escape "$window" 20
    [[ $status -eq 0 ]] || fail "$1: exit code $status after Escape"
    expect_quiet "$1"
    # Nothing else gives the mode back once the program is gone; the wait is for the server.
    wait_display "$desktop" 5 "$1, after Escape"
}

# Where the display has no 1024 x 768 mode: run on a display of its own (see the end).
if [[ -n "${PELLUM_NO_SWITCHABLE_MODE:-}" ]]; then
    [[ "$(display_size)" == "$desktop" ]] || fail "the test display is $(display_size), not $desktop"
    start_pellum --start 40
    window=$(answer Return)
    geometry=$(wait_geometry "$window" "1024x768+*+*" 10)
    wait_drawn "$window" 30
    [[ "$(our_lines)" == "$fallback" ]] || fail "Yes without a 1024 x 768 mode: '$(our_lines)', not the fallback line"
    [[ $geometry =~ \+([0-9]+)\+([0-9]+)$ ]] && ((BASH_REMATCH[1] > 0 && BASH_REMATCH[2] > 0)) ||
        fail "Yes without a 1024 x 768 mode: a fallback window at $geometry, not centred"
    [[ "$(display_size)" == "$desktop" ]] || fail "Yes without a 1024 x 768 mode: the display is $(display_size)"
    press_escape "$window" 20
    [[ $status -eq 0 ]] || fail "Yes without a 1024 x 768 mode: exit code $status after Escape"
    echo "Return without a 1024 x 768 mode: the fallback line, a window at $geometry, exit 0"
    exit 0
fi

[[ "$(display_size)" == "$desktop" ]] || fail "the test display is $(display_size), not $desktop"

# Yes: the switched mode while the show draws, with nothing logged (no fallback).
start_pellum --start 40
window=$(answer Return)
wait_display "1024 768" 30 "Return" --running
geometry=$(wait_geometry "$window" "1024x768+0+0" 10)
wait_drawn "$window" 30
[[ "$(display_size)" == "1024 768" ]] || fail "Return: the display is $(display_size) while the show draws"
expect_quiet "Return, full screen"
echo "Return: the display at 1024 768, the window at $geometry, the show drawn"
# F11, then Alt+Enter, each followed by Space: once the title has answered Space, the key
# before it has been handled (events are taken in order).
key_then_space() {   # key, title that answers the Space after it
    xdotool key --window "$window" "$1" space || fail "could not press $1"
    wait_title "$window" "$2" 30 >/dev/null
}
unchanged_after() {   # key, title that answers the Space after it
    key_then_space "$1" "$2"
    [[ "$(display_size)" == "1024 768" ]] || fail "$1 while switched: the display went to $(display_size)"
    [[ "$(geometry_of "$window")" == "1024x768+0+0" ]] || fail "$1 while switched: the window went to $(geometry_of "$window")"
    echo "$1 while switched: the display and the window as they were"
}
unchanged_after F11 "$paused_title"
unchanged_after alt+Return "P e l l u m"
ends_well "Return, full screen"
echo "Return: Escape gave the display $desktop back, exit 0"

# The natural end of a full-screen show gives the mode back too.
start_pellum --fullscreen --start 94
wait_window "P e l l u m" 30 --pid >/dev/null
wait_display "1024 768" 30 "--fullscreen to the end" --running
wait_exit 30
[[ $status -eq 0 ]] || fail "--fullscreen to the end: exit code $status"
expect_quiet "--fullscreen to the end"
wait_display "$desktop" 5 "--fullscreen to the end, after"
echo "--fullscreen from 94 s to the end: exit 0, the display $desktop again"

# --loop asks once. Space pauses so that the title tells the position; the show, looked at
# until it is back near its start, must not ask again on the way.
start_pellum --loop --start 95
window=$(answer Return)
wait_display "1024 768" 30 "--loop" --running
deadline=$((SECONDS + 60))
while :; do
    xdotool key --window "$window" space 2>/dev/null || true
    title=""
    # shellcheck disable=SC2053   # a glob on purpose
    until [[ "$title" == $paused_title ]]; do
        ! xdotool search --onlyvisible --name "Pellum 2004" >/dev/null 2>&1 || fail "--loop: asked again"
        kill -0 "$pid" 2>/dev/null || fail "--loop: ended at the show's end"
        ((SECONDS < deadline)) || fail "--loop: title '$title' after 60 s"
        sleep 0.1
        title=$(xdotool getwindowname "$window" 2>/dev/null || true)
    done
    (($(paused_seconds "$title") < 90)) && break
    xdotool key --window "$window" space
    wait_title "$window" "P e l l u m" 30 >/dev/null
    sleep 0.2   # playing on between looks
done
[[ "$(display_size)" == "1024 768" ]] || fail "--loop: the display is $(display_size) after the wrap"
ends_well "--loop"
echo "--loop from 95 s: asked once, on from 0 ('$title') at 1024 768, Escape gave $desktop back"

# No: a window. There Alt+Enter and F11 toggle full screen at the desktop's size: the display's
# mode stays. (With no window manager on the test display, the window keeps its place and size.)
start_pellum --start 40
window=$(answer Escape)
geometry=$(wait_geometry "$window" "1024x768+*+*" 10)
wait_drawn "$window" 30
key_then_space F11 "$paused_title"
[[ "$(display_size)" == "$desktop" ]] || fail "F11 in a window: the display went to $(display_size)"
key_then_space alt+Return "P e l l u m"
[[ "$(display_size)" == "$desktop" ]] || fail "Alt+Enter in a window: the display went to $(display_size)"
ends_well "Escape, a window"
echo "Escape: a window at $geometry; F11 and Alt+Enter left the display at $desktop; exit 0"

rm -f "$workdir/stderr"
bash "$(dirname "$0")/own_display.sh" 1280x1024x24 env PELLUM_NO_SWITCHABLE_MODE=1 bash "$0" "$pellum" ||
    fail "Return on a display without 1024 x 768: see above"
