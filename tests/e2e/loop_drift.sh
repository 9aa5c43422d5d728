# A looping run keeps its clock and its memory: a stepped benchmark from 94 s goes back to 0
# once, its clock then reads exactly the time of the frames since the wrap, and the heap in use
# at the last frame is within 512 KiB of the first (a decoder or a target leaked at each wrap
# would show here), the resident set within 4 MiB.
source "$(dirname "$0")/common.bash"
heap_limit_kib=512
resident_limit_kib=4096
frames=400

# field JSON NAME: a whole-number member of a JSON line.
field() { sed -n "s/.*\"$2\":\([0-9]*\).*/\1/p" <<<"$1"; }
benchmark() {
    "$pellum" --benchmark --json --size 320x240 --start 94 "$@" >"$workdir/stdout" 2>"$workdir/stderr" ||
        fail "benchmark $* failed"
    grep '^{' "$workdir/stdout" | tail -n 1
}

# Without --loop the run ends with the show: its frame count is where the looping run wraps.
once=$(benchmark)
wrap_frame=$(field "$once" frames)
[[ -n "$wrap_frame" ]] && ((wrap_frame > 100 && wrap_frame < 140)) || fail "from 94 s to the end: '$wrap_frame' frames"

looped=$(benchmark --loop --frames $frames)
[[ "$(field "$looped" wraps)" == 1 ]] || fail "expected one wrap in $frames frames: $looped"
# Frame i after the wrap is at i × 1000 / 60 ms, truncated.
expected_ms=$(((frames - 1 - wrap_frame) * 1000 / 60))
[[ "$(field "$looped" last_position_ms)" == "$expected_ms" ]] ||
    fail "the clock drifted: last frame at $(field "$looped" last_position_ms) ms, not $expected_ms"
echo "--loop: back to 0 after frame $wrap_frame, last frame at $expected_ms ms as stepped"

check_drift() {   # name, first field, last field, limit in KiB
    local first last growth
    first=$(field "$looped" "$2")
    last=$(field "$looped" "$3")
    [[ -n "$first" && -n "$last" ]] && ((first > 0 && last > 0)) || fail "no $1 figures in: $looped"
    growth=$((last - first))
    ((growth <= $4 && growth >= -$4)) || fail "$1 $first KiB at the first frame, $last KiB at the last: more than $4 apart"
    echo "$1: $first KiB at the first frame, $last KiB at the last (limit $4 apart)"
}
# Under AddressSanitizer the allocator is the sanitizer's: no heap figure (0), and its
# quarantine grows the resident set by design. There the leak checker watches memory instead.
if [[ -n "${ASAN_OPTIONS:-}" && "$(field "$looped" heap_first_kib)" == 0 && "$(field "$looped" heap_last_kib)" == 0 ]]; then
    echo "no heap figures from this allocator (a sanitizer build): memory is left to its leak checker"
    exit 0
fi
check_drift "heap in use" heap_first_kib heap_last_kib $heap_limit_kib
check_drift resident rss_first_kib rss_last_kib $resident_limit_kib
