# The whole show from start to its end at 96.1 s of music: ends by itself with exit code 0.
source "$(dirname "$0")/common.bash"
start=$SECONDS
start_pellum --windowed
wait_exit 300
elapsed=$((SECONDS - start))
[[ $status -eq 0 ]] || fail "exit code $status"
((elapsed >= 96)) || fail "ended after $elapsed s, before the music reached 96.1 s"
[[ ! -s "$workdir/stderr" ]] || fail "a run without failures wrote to the console"
echo "full run: exit 0 after $elapsed s"
