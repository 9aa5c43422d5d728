# The whole show from start to its end at 96.1 s of music: ends by itself with exit code 0. The
# same with --no-sound, run alongside: its real-time clock ends the show after 96.1 s of wall
# time too, not sooner (a clock stepped by frame would run ahead on a fast machine).
source "$(dirname "$0")/common.bash"
start=$SECONDS
"$pellum" --windowed --no-sound >"$workdir/silent.stdout" 2>"$workdir/silent.stderr" &
other_pid=$!
start_pellum --windowed

# Each run's own end, to the tenth of a second of polling.
deadline=$((start + 300))
ended=
silent_ended=
while [[ -z "$ended" || -z "$silent_ended" ]]; do
    ((SECONDS < deadline)) || fail "still running after 300 s"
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
((ended >= 96)) || fail "ended after $ended s, before the music reached 96.1 s"
expect_quiet "a run without failures"
echo "full run: exit 0 after $ended s"

[[ $silent_status -eq 0 ]] || fail "--no-sound: exit code $silent_status"
((silent_ended >= 96)) || fail "--no-sound: ended after $silent_ended s, before 96.1 s of real time"
[[ -z "$(our_lines "$workdir/silent.stderr")" ]] || fail "--no-sound: printed $(our_lines "$workdir/silent.stderr")"
echo "--no-sound: exit 0 after $silent_ended s"
