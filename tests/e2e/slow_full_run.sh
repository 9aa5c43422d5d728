# The whole show from start to its end at 96.1 s of music: ends by itself with exit code 0. The
# same with --no-sound, run alongside: its real-time clock ends the show after 96.1 s of wall
# time too, not sooner (a clock stepped by frame would run ahead on a fast machine).
source "$(dirname "$0")/common.bash"
start=$SECONDS
"$pellum" --windowed --no-sound >"$workdir/silent.stdout" 2>"$workdir/silent.stderr" &
other_pid=$!
start_pellum --windowed
wait_exit 300
elapsed=$((SECONDS - start))
[[ $status -eq 0 ]] || fail "exit code $status"
((elapsed >= 96)) || fail "ended after $elapsed s, before the music reached 96.1 s"
expect_quiet "a run without failures"
echo "full run: exit 0 after $elapsed s"

pid=$other_pid
other_pid=
wait_exit $((300 - elapsed))
elapsed=$((SECONDS - start))
[[ $status -eq 0 ]] || fail "--no-sound: exit code $status"
((elapsed >= 96)) || fail "--no-sound: ended after $elapsed s, before 96.1 s of real time"
[[ -z "$(our_lines "$workdir/silent.stderr")" ]] || fail "--no-sound: printed $(our_lines "$workdir/silent.stderr")"
echo "--no-sound: exit 0 after $elapsed s"
