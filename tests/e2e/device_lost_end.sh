# After the sound device is lost the show still ends by itself at 96.1 s, on its real-time
# clock: exit 0, and the one INFO line of its own (a library's warnings are not ours). The device
# is lost as in device_lost.sh, about two seconds into a show started at 90 s. To spend next to
# nothing while the clock runs out, the program is stopped (SIGSTOP) for the rest of the show:
# the clock of a lost device is real time, which goes on while the program is stopped, so on
# SIGCONT the first frame is past 96.1 s and the show ends.
source "$(dirname "$0")/common.bash"
start_losing_device --windowed --start 90
wait_window "P e l l u m" 30 --pid >/dev/null
wait_device_lost 30
lost_at=$(sed -n 's/^INFO Sound device lost at \([0-9]*\)\.[0-9]* s.*/\1/p' "$workdir/stderr" | head -n 1)
[[ -n "$lost_at" ]] || fail "unexpected line: $(cat "$workdir/stderr")"
((lost_at >= 90 && lost_at < 96)) || fail "device lost at $lost_at s of a show started at 90 s"

# The clock read at least lost_at when the line was written; it passes 96.1 s within
# 97 - lost_at seconds of real time from here.
kill -STOP "$pid"
sleep $((97 - lost_at))
kill -0 "$pid" 2>/dev/null || fail "the stopped program is gone"
kill -CONT "$pid"
wait_exit 30
[[ $status -eq 0 ]] || fail "exit code $status at the end of the show"
expect_own_line "INFO Sound device lost at *"
echo "device lost at ${lost_at} s, then the show ended by itself at 96.1 s of its clock: exit 0"
