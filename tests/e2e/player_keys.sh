# The player's keys on the live show, through the X server: Space pauses (the title says where,
# the picture holds: the frame that was on screen, with a picture in it) and resumes, Right and Left move 5 s, Home goes to 0, and seeking past the
# end ends the show with exit code 0. With --loop the show plays again from 0 after its end,
# and Escape or SIGTERM still end it with exit code 0.
source "$(dirname "$0")/common.bash"

# The key, again every five seconds until the title answers (a key sent while the window is
# still being set up can be lost; a slow frame loop answers late, and Space sent twice would
# pause and resume).
press_until() {   # window key pattern seconds
    local deadline=$((SECONDS + $4)) title
    while ((SECONDS < deadline)); do
        xdotool key --window "$1" "$2" 2>/dev/null || true
        for _ in $(seq 50); do
            title=$(xdotool getwindowname "$1" 2>/dev/null || true)
            # shellcheck disable=SC2053
            [[ "$title" == $3 ]] && { echo "$title"; return 0; }
            sleep 0.1
        done
    done
    fail "after $2: title '$title', expected '$3'"
}

# pause_between_frames WINDOW: stops the program (SIGSTOP) where it waits on the X server (in
# poll, as in the buffer swap that shows a finished frame), takes the frame on screen, queues
# Space and lets it go on. Sets $shown and $held_shot (the shots) and $title (the paused title).
# Stopped elsewhere, in a frame's drawing, the frame on screen is not the last one drawn: the
# stop is tried again, up to 100 times.
pause_between_frames() {
    local tries=0 seen= call
    while true; do
        kill -STOP "$pid"
        until grep -q '^State:[[:space:]]*T' "/proc/$pid/status"; do sleep 0.001; done
        call=$(cut -d' ' -f1 "/proc/$pid/task/$pid/syscall")
        [[ "$call" == 7 ]] && break
        kill -CONT "$pid"
        seen+=" $call"
        ((++tries < 200)) || fail "the program never waited on the X server in 200 stops (in:$seen)"
        sleep "0.0$((RANDOM % 9 + 1))"
    done
    shown=$workdir/shown.png
    held_shot=$workdir/held.png
    import -window "$1" "$shown"
    xdotool key --window "$1" space
    kill -CONT "$pid"
    title=$(wait_title "$1" "$paused_title" 10)
    import -window "$1" "$held_shot"
}

paused=$paused_title
start_pellum --windowed --start 40
window=$(wait_window "P e l l u m" 30 --pid)
title=$(press_until "$window" space "$paused" 30)
held=$(paused_seconds "$title")
((held >= 40 && held < 70)) || fail "paused at $held s after starting at 40 s"
# Taken at once: the title changes only after the held frame is on screen.
import -window "$window" "$workdir/held-1.png"
# The held frame is drawn again after each event and at least every 100 ms: a second holds ten
# redraws or more, and none may move a pixel.
xdotool mousemove --window "$window" 10 10 2>/dev/null || true
sleep 1
import -window "$window" "$workdir/held-2.png"
match_frame "$workdir/held-1.png" "$workdir/held-2.png" 0 0 "paused picture"
[[ "$(xdotool getwindowname "$window")" == "$title" ]] || fail "the paused title moved: $(xdotool getwindowname "$window")"
# A pause that paints black, twice, holds no picture.
bright=$(brightest "$workdir/held-1.png")
((bright > 40)) || fail "the held picture is black (brightest $bright of 255)"
echo "paused: '$title', the held picture's brightest channel $bright of 255"

# The held frame is the one on screen when Space came, not one drawn after it (at the music's
# position a moment later, or the next frame). Space comes while the program waits between two
# frames; a pause there that holds the frame on screen matches it exactly. A stop can also land
# in SDL's own wait on the X server, with a frame drawn still to come: so once of four pauses.
press_until "$window" space "P e l l u m" 30 >/dev/null
sleep 0.5
matched=
for try in 1 2 3 4; do
    pause_between_frames "$window"
    report=$("$(dirname "$pellum")/compare_frames" "$shown" "$held_shot" 0 0 2>&1 | head -n 1) || true
    echo "pause $try: '$title': $report"
    [[ "$report" == *": 0 pixels differ "* ]] && { matched=$try; break; }
    press_until "$window" space "P e l l u m" 30 >/dev/null
    sleep 0.5
done
[[ -n "$matched" ]] || fail "four pauses each held a frame other than the one on screen: $report"
held=$(paused_seconds "$title")

title=$(press_until "$window" Right "${paused/\[0-9\]:\[0-5\]\[0-9\]/$(printf '%d:%02d' $(((held + 5) / 60)) $(((held + 5) % 60)))}" 30)
title=$(press_until "$window" Left "${paused/\[0-9\]:\[0-5\]\[0-9\]/$(printf '%d:%02d' $((held / 60)) $((held % 60)))}" 30)
title=$(press_until "$window" Home "Pellum — paused 0:00 / 1:36" 30)
echo "Right, Left, Home while paused: 5 s on, 5 s back, then '$title'"
press_until "$window" space "P e l l u m" 30 >/dev/null
echo "Space again: playing, the title back to the show's"

# From 0 s, twenty steps forward lead past the end: the show ends as usual.
for _ in $(seq 20); do
    xdotool key --window "$window" Right 2>/dev/null || true
done
wait_exit 60
[[ $status -eq 0 ]] || fail "seeking past the end: exit code $status"
expect_quiet "seeking past the end"
echo "seeking past the end: exit 0"

# A looping show started near the end goes on past it, from 0 again.
start_pellum --windowed --loop --start 94
window=$(wait_window "P e l l u m" 30 --pid)
deadline=$((SECONDS + 60))
while true; do
    title=$(press_until "$window" space "$paused" 30)
    (($(paused_seconds "$title") < 90)) && break
    ((SECONDS < deadline)) || fail "--loop: still at '$title' after 60 s"
    press_until "$window" space "P e l l u m" 30 >/dev/null
    sleep 1
done
echo "--loop from 94 s: played on from 0 ('$title')"
press_escape "$window" 10
[[ $status -eq 0 ]] || fail "--loop: exit code $status after Escape"
expect_quiet "--loop ended with Escape"
echo "--loop: Escape ends it, exit 0"

start_pellum --windowed --loop
wait_window "P e l l u m" 30 --pid >/dev/null
kill -TERM "$pid"
wait_exit 20
[[ $status -eq 0 ]] || fail "--loop: exit code $status after SIGTERM"
expect_quiet "--loop ended with SIGTERM"
echo "--loop: SIGTERM ends it, exit 0"
