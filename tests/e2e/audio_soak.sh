# build/audio_soak plays the music through the sound layer for 2 s on SDL's dummy driver and
# reports the layer's counters. They must agree with each other and with the time it played:
# the frames mixed come in the callbacks' whole buffers and cover the 2 s the clock moved, with no
# underrun, a ring that never ran dry, and a clock that never went back.
source "$(dirname "$0")/common.bash"
soak=$(dirname "$pellum")/audio_soak
seconds=2
"$soak" "$project/data/chicken-surplus.ogg" $seconds >"$workdir/stdout" 2>"$workdir/stderr" ||
    fail "audio_soak: exit code $? ($(cat "$workdir/stdout"))"
report=$(tr '\n' ' ' <"$workdir/stdout")
# number NAME: the figure after NAME where NAME starts a line or follows a space or a comma.
number() { grep -oE "(^|[ ,])$1 [0-9.]+" "$workdir/stdout" | head -n 1 | awk '{ print $NF }'; }
wall=$(number "wall")
position=$(number "position")
mixed=$(number "frames mixed")
callbacks=$(number "callbacks")
underruns=$(number "underruns")
fill=$(number "lowest ring fill")
backwards=$(number "backwards")
for value in wall position mixed callbacks underruns fill backwards; do
    [[ -n "${!value}" ]] || fail "no '$value' in: $report"
done
((callbacks > 0 && mixed % callbacks == 0)) || fail "$mixed frames mixed in $callbacks callbacks: not whole buffers"
buffer=$((mixed / callbacks))
# The clock reached the 2 s asked for; the device took what it played, a buffer or two ahead.
((position >= seconds * 1000)) || fail "the clock stopped at $position ms"
awk -v m="$mixed" -v p="$position" -v b="$buffer" 'BEGIN { ms = m / 44.1; exit !(ms >= p - 50 && ms <= p + 3 * b / 44.1 + 50) }' ||
    fail "$mixed frames mixed ($(awk -v m="$mixed" 'BEGIN { printf "%.0f", m / 44.1 }') ms) for a clock at $position ms"
awk -v w="$wall" -v p="$position" 'BEGIN { exit !(w * 1000 >= p - 50) }' || fail "the clock at $position ms after $wall s"
((underruns == 0)) || fail "$underruns underruns"
((fill > 0)) || fail "the ring ran dry (lowest fill $fill frames)"
((backwards == 0)) || fail "the clock went back $backwards times"
echo "audio_soak: $report"
