# The show plays to its end at 96.1 s of music and ends by itself with exit code 0, started near
# the end so the wait is short. The same with --no-sound, run alongside: its real-time clock ends
# the show after the same 10.1 s of wall time, not sooner (a clock stepped by frame would run
# ahead on a fast machine). Every frame of the whole show is drawn by e2e.slow_capture_golden.
source "$(dirname "$0")/common.bash"
start_s=86
span_s=10   # whole seconds of 96.1 - start_s

start=$SECONDS
"$pellum" --windowed --no-sound --start $start_s >"$workdir/silent.stdout" 2>"$workdir/silent.stderr" &
other_pid=$!
start_pellum --windowed --start $start_s

# Each run's own end, to the tenth of a second of polling.
deadline=$((start + 120))
ended=
silent_ended=
while [[ -z "$ended" || -z "$silent_ended" ]]; do
    ((SECONDS < deadline)) || fail "still running after 120 s"
    [[ -n "$ended" ]] || kill -0 "$pid" 2>/dev/null || ended=$((SECONDS - start))
    [[ -n "$silent_ended" ]] || kill -0 "$other_pid" 2>/dev/null || silent_ended=$((SECONDS - start))
    sleep 0.1
done
set +e
wait "$pid"
status=$?
wait "$other_pid"
silent_status=$?
set -e
pid=
other_pid=

[[ $status -eq 0 ]] || fail "exit code $status"
((ended >= span_s)) || fail "ended after $ended s, before the music reached 96.1 s"
expect_quiet "a run without failures"
echo "run from $start_s s: exit 0 after $ended s"

[[ $silent_status -eq 0 ]] || fail "--no-sound: exit code $silent_status"
((silent_ended >= span_s)) || fail "--no-sound: ended after $silent_ended s, before 96.1 s of its real-time clock"
[[ -z "$(our_lines "$workdir/silent.stderr")" ]] || fail "--no-sound: printed $(our_lines "$workdir/silent.stderr")"
echo "--no-sound from $start_s s: exit 0 after $silent_ended s"
