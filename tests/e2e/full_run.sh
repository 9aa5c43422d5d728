# The show plays to its end at 96.1 s of music and ends by itself with exit code 0, started near
# the end so the wait is short. The same with --no-sound, run alongside: its real-time clock ends
# the show after the same 10.1 s of wall time, not sooner (a clock stepped by frame would run
# ahead on a fast machine) and not later (a clock that runs slow): at most 0.8 s after the run
# timed by the sound driver, started at the same moment (a clock 10 % slow ends 1.0 s late; the
# sanitizer build's start-up has been seen 0.55 s apart on a busy machine). It may end sooner: it
# opens no sound device, which takes half a second in the sanitizer build. Every frame of the
# whole show is drawn by e2e.slow_capture_golden.
source "$(dirname "$0")/common.bash"
start_s=86
span_s=10   # whole seconds of 96.1 - start_s
startup_s=10
max_later_s=0.8

start=$EPOCHREALTIME
"$pellum" --windowed --no-sound --start $start_s >"$workdir/silent.stdout" 2>"$workdir/silent.stderr" &
other_pid=$!
start_pellum --windowed --start $start_s

# Each run's own end in seconds from the start, to the twentieth of a second of polling.
elapsed() { awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.2f", b - a }'; }
ended=
silent_ended=
while [[ -z "$ended" || -z "$silent_ended" ]]; do
    awk -v e="$(elapsed)" 'BEGIN { exit !(e < 120) }' || fail "still running after 120 s"
    [[ -n "$ended" ]] || kill -0 "$pid" 2>/dev/null || ended=$(elapsed)
    [[ -n "$silent_ended" ]] || kill -0 "$other_pid" 2>/dev/null || silent_ended=$(elapsed)
    sleep 0.05
done
set +e
wait "$pid"
status=$?
wait "$other_pid"
silent_status=$?
set -e
pid=
other_pid=
# at_least A B, at_most A B: decimal comparisons.
at_least() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }'; }
at_most() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a <= b) }'; }
# Loading and the first frame come before the clock starts: a few seconds, 10 at most even in
# the sanitizer build with other tests alongside.
latest=$((span_s + startup_s))

[[ $status -eq 0 ]] || fail "exit code $status"
at_least "$ended" $span_s || fail "ended after $ended s, before the music reached 96.1 s"
at_most "$ended" $latest || fail "ended after $ended s, more than $latest s for 10.1 s of music"
expect_quiet "a run without failures"
echo "run from $start_s s: exit 0 after $ended s"

[[ $silent_status -eq 0 ]] || fail "--no-sound: exit code $silent_status"
at_least "$silent_ended" $span_s || fail "--no-sound: ended after $silent_ended s, before 96.1 s of its real-time clock"
at_most "$silent_ended" $latest || fail "--no-sound: ended after $silent_ended s, more than $latest s for 10.1 s"
later=$(awk -v a="$silent_ended" -v b="$ended" 'BEGIN { printf "%.2f", a - b }')
at_most "$later" $max_later_s || fail "--no-sound: ended after $silent_ended s, the run with sound after $ended s"
[[ -z "$(our_lines "$workdir/silent.stderr")" ]] || fail "--no-sound: printed $(our_lines "$workdir/silent.stderr")"
echo "--no-sound from $start_s s: exit 0 after $silent_ended s, $later s after the run with sound"
