# A stall is not a lost device: nothing is logged, and once the music plays again the picture
# goes back to the music's position. Two stalls: the whole program stopped for 2 s (SIGSTOP,
# then SIGCONT, as Ctrl+Z and fg do), and the device alone stalled for 2 s while the program
# runs on. SDL's disk driver stands for the device, writing into a pipe that the test reads
# (stopping the reader stalls the device), and plays about 4.6 times faster than real time
# (a 5 ms pause per 23 ms buffer). On the music's clock the show then ends as soon as the
# music heard passes 96.1 s, some 20 s after start; a clock left on real time after a stall
# would end it more than a minute later, long after the music.
source "$(dirname "$0")/common.bash"
mkfifo "$workdir/device"
cat "$workdir/device" >"$workdir/heard.raw" &
reader=$!
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$workdir/device SDL_DISKAUDIODELAY=5
start_pellum --windowed
wait_window "P e l l u m" 30 --pid >/dev/null

# wait_heard SECONDS: until the device has been given that much sound.
wait_heard() {
    local deadline=$((SECONDS + 60))
    until (($(stat -c %s "$workdir/heard.raw") > $1 * 176400)); do
        ((SECONDS < deadline)) || fail "the device played less than $1 s in 60 s"
        kill -0 "$pid" 2>/dev/null || exited_before "$1 s of sound"
        sleep 0.1
    done
}

# The two sleeps are the stalls themselves, not waits for something to happen.
wait_heard 20
kill -STOP "$pid"
sleep 2
kill -CONT "$pid"
wait_heard 40
kill -STOP "$reader"
sleep 2
kill -CONT "$reader"
wait_exit 60
[[ $status -eq 0 ]] || fail "exit code $status"
expect_quiet "a stall was reported"
wait "$reader"

# What the device was given: silence until the music started, the music up to the end of the
# show, silence until the device closed; underruns may add short runs of silence. The music is
# what is left without runs of 64 or more silent frames (the track itself has none before 96.1 s).
heard=$(python3 - "$workdir/heard.raw" <<'PY'
import re, sys
data = open(sys.argv[1], "rb").read()
silent = sum(len(run) // 4 for run in re.findall(rb"\0{256,}", data))
print(f"{(len(data) // 4 - silent) / 44100:.3f}")
PY
)
# From 96.1 s, the music can run on for the frame that found the end, and no longer.
awk -v h="$heard" 'BEGIN { exit !(h >= 96.1 && h <= 97.5) }' ||
    fail "the show ended when the device had played $heard s of music, not at 96.1 s"
echo "program stopped 2 s, then the device stalled 2 s: nothing logged, the show ended with $heard s of music played"
