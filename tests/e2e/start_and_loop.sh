# --start and --loop on stepped runs, against a run from 0: a capture started at 45 s draws the
# frames and writes the music that the run from 0 has at 45 s on; the frame count from a later
# start ends where the run from 0 ends; a looping capture's second pass repeats the first, and a
# looping benchmark's clock goes back to 0 and on exactly. Bad start times are refused.
source "$(dirname "$0")/common.bash"

for value in -1 97 abc; do
    start_pellum --start "$value"
    wait_exit 10
    [[ $status -eq 2 ]] || fail "--start $value: exit code $status"
    expect_own_line "pellum: bad start time '$value' (seconds from 0 to 96.1, e.g. 40 or 4.5)"
done
echo "--start -1, 97, abc: refused in one line, exit 2"

# position_ms FRAME: the stepped clock at 60 fps, whole milliseconds.
position_ms() { echo $(($1 * 1000 / 60)); }
# frames_written: the count in the capture's report line.
frames_written() { sed -n 's/^pellum: \([0-9]*\) frames .*/\1/p' "$workdir/stderr"; }

# The run from 0, stepping over all but the frames at 45 s and one second later.
size=(--size 320x240)
"$pellum" --capture "$workdir/from0" "${size[@]}" --stills 2700,2760 --stills-only 2>"$workdir/stderr" ||
    fail "capture from 0"
pass=$(frames_written)
last=$(position_ms $((pass - 1)))
echo "from 0: $pass frames, the last at $last ms"

"$pellum" --capture "$workdir/at45" "${size[@]}" --start 45 --frames 61 2>"$workdir/stderr" || fail "capture from 45 s"
[[ $(frames_written) -eq 61 ]] || fail "--start 45 --frames 61: $(frames_written) frames reported"
(($(find "$workdir/at45" -name 'frame_*.png' | wc -l) == 61)) || fail "--start 45 --frames 61: not 61 frames written"
match_frame "$workdir/from0/frame_002700.png" "$workdir/at45/frame_000000.png" 0 0 "--start 45, first frame"
match_frame "$workdir/from0/frame_002760.png" "$workdir/at45/frame_000060.png" 0 0 "--start 45, frame 60"
# The music of the span: the run from 0's samples from 45 s on, for 61 frames' time.
python3 - "$workdir/from0/music.wav" "$workdir/at45/music.wav" <<'PY' || fail "--start 45: not the music from 45 s"
import sys, wave
whole, span = (wave.open(p).readframes(1 << 30) for p in sys.argv[1:])
first = 45 * 44100 * 4   # bytes: 16-bit stereo
expected = 61 * 44100 // 60 * 4
assert len(span) == expected, (len(span), expected)
assert span == whole[first:first + expected], "samples differ"
assert any(span), "silence"
PY
echo "--start 45: 61 frames, the first two stills and the music those of the run from 0 at 45 s"

# From 93 s, the frames up to the run from 0's last.
"$pellum" --capture "$workdir/at93" "${size[@]}" --start 93 --stills 0 --stills-only 2>"$workdir/stderr" ||
    fail "capture from 93 s"
expected=0
while (($(position_ms expected) + 93000 <= last)); do expected=$((expected + 1)); done
[[ $(frames_written) -eq $expected ]] || fail "--start 93: $(frames_written) frames, expected $expected"
echo "--start 93: $expected frames, to the run from 0's end"

# Looping: the second pass begins where the first ended, drawing frame 0 and frame 900 again.
"$pellum" --capture "$workdir/loop" "${size[@]}" --loop --frames $((pass + 901)) \
    --stills 0,900,$pass,$((pass + 900)) --stills-only 2>"$workdir/stderr" || fail "looping capture"
match_frame "$workdir/loop/frame_000000.png" "$workdir/loop/frame_$(printf %06d "$pass").png" 0 0 "--loop, the wrap"
match_frame "$workdir/loop/frame_000900.png" "$workdir/loop/frame_$(printf %06d $((pass + 900))).png" 0 0 \
    "--loop, 15 s into the second pass"

# A looping benchmark from 95 s: once back to 0, then on by the stepped clock.
"$pellum" --benchmark "${size[@]}" --loop --start 95 --frames 100 >"$workdir/stdout" 2>"$workdir/stderr" ||
    fail "looping benchmark"
expect_quiet "looping benchmark"
first_pass=0
while (($(position_ms first_pass) + 95000 <= last)); do first_pass=$((first_pass + 1)); done
end=$(position_ms $((99 - first_pass)))
clock=$(printf 'show clock:          95.000 s to %d.%03d s, back to 0 1 times' $((end / 1000)) $((end % 1000)))
grep -qxF "$clock" "$workdir/stdout" || fail "benchmark: expected '$clock', got '$(grep 'show clock' "$workdir/stdout")'"
echo "--loop benchmark: $clock"
