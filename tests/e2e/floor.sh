# The floor program, beside the show's: it draws every stage of a few frames, refuses a scene
# stage that drew nothing, and its JSON line holds a time for each stage and for the start-up.
source "$(dirname "$0")/common.bash"
floor=$(dirname "$pellum")/floor
[[ -x $floor ]] || fail "no floor program beside $pellum"

"$floor" --frames 3 --json --data "$project/data" >"$workdir/stdout" 2>"$workdir/stderr" || fail "floor failed"
python3 - "$workdir/stdout" <<'PYTHON' || fail "floor report: see above"
import json, sys
lines = [line for line in open(sys.argv[1]).read().splitlines() if line.startswith("{")]
assert len(lines) == 1, f"{len(lines)} JSON lines"
report = json.loads(lines[0])
assert report["frames"] == 3, f"{report['frames']} frames, not 3"
for stage in ("scene", "mipmaps", "glow", "sheet", "present"):
    assert report[f"{stage}_ms"] > 0, f"no time for the {stage} stage"
assert report["time_to_first_frame_s"] > 0 and report["peak_rss_kib"] > 0, "no start-up figures"
PYTHON

"$floor" --frames 0 >"$workdir/stdout" 2>"$workdir/stderr" && fail "floor took --frames 0"
grep -q '^usage: floor' "$workdir/stderr" || fail "no usage line for --frames 0"
echo "floor: every stage timed"
