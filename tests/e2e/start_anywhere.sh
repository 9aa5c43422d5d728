# Started from another folder the show finds its data beside the program and prints nothing;
# with no sound device it says why in one line and points to --no-sound, which then plays;
# with no data anywhere the one line names every place searched.
source "$(dirname "$0")/common.bash"

# expect_one_line TEXT: stderr is exactly that line.
expect_one_line() {
    local lines
    lines=$(wc -l <"$workdir/stderr")
    ((lines == 1)) || fail "$lines lines on stderr, expected 1: $1"
    [[ "$(cat "$workdir/stderr")" == "$1" ]] || fail "stderr '$(cat "$workdir/stderr")', expected '$1'"
}

# play_briefly ARGS...: the show starts, runs a few seconds, ends on Escape with exit 0 and
# nothing on stderr.
play_briefly() {
    start_pellum "$@"
    local window
    window=$(wait_window "P e l l u m" 30 --pid)
    sleep 3
    press_escape "$window" 30
    [[ $status -eq 0 ]] || fail "$*: exit code $status after Escape"
    [[ ! -s "$workdir/stderr" ]] || fail "$*: a good run printed something"
}

cd /
play_briefly --windowed
echo "from /: plays, exit 0, nothing printed"

SDL_AUDIODRIVER=no-such-driver start_pellum --windowed
wait_exit 30
[[ $status -eq 1 ]] || fail "no sound device: exit code $status"
expect_one_line "pellum: no sound device could be opened (Audio target 'no-such-driver' not available); run with --no-sound to watch without music"
echo "no sound device: exit 1, $(cat "$workdir/stderr")"

SDL_AUDIODRIVER=no-such-driver play_briefly --windowed --no-sound
echo "--no-sound with no sound device: plays, exit 0, nothing printed"

# A copy of the program with no data folder beside it, started from /.
mkdir -p "$workdir/alone/bin"
cp "$pellum" "$workdir/alone/bin/pellum"
pellum=$workdir/alone/bin/pellum
# The installed location compiled in (the other such text in the program is /../share/...).
installed=$(grep -ao '/[[:alnum:]/._+-]*/share/pellum/data' "$pellum" | grep -v '\.\.' | head -n 1 || true)
[[ -n "$installed" ]] || fail "no installed data folder compiled in"
start_pellum --windowed
wait_exit 30
[[ $status -eq 1 ]] || fail "no data folder: exit code $status"
bin=$workdir/alone/bin
expect_one_line "pellum: no data folder found: none of data, $bin/data, $bin/../data, $bin/../share/pellum/data, $installed holds the show's files (use --data DIR)"
echo "no data folder: exit 1, $(cat "$workdir/stderr")"

start_pellum --windowed --data "$workdir/none"
wait_exit 30
[[ $status -eq 1 ]] || fail "--data to nowhere: exit code $status"
expect_one_line "pellum: data folder $workdir/none: missing"
echo "--data to nowhere: exit 1"
