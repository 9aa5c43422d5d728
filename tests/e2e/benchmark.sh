# The benchmark with --passes --json: the JSON line holds every frame-time field, consistent with
# each other and with the printed report, and the passes' times per frame, in the JSON and in the
# table, add up to the whole frame (the mean frame time, 1000 / fps).
source "$(dirname "$0")/common.bash"
frames=120

"$pellum" --benchmark --passes --json --frames "$frames" >"$workdir/stdout" 2>"$workdir/stderr" ||
    fail "benchmark failed"
expect_quiet "benchmark"
python3 - "$workdir/stdout" "$frames" <<'PYTHON' || fail "benchmark report: see above"
import json, re, sys
text = open(sys.argv[1]).read()
frames = int(sys.argv[2])
HALF_CENT = 0.0051   # a figure printed to 0.01 against the same to 0.001, with binary rounding
lines = [line for line in text.splitlines() if line.startswith("{")]
assert len(lines) == 1, f"{len(lines)} JSON lines"
report = json.loads(lines[0])
for field in ("frames", "time_to_first_frame_s", "frame_ms_median", "frame_ms_p95", "frame_ms_worst", "fps",
              "peak_rss_kib", "rss_15s_kib", "rss_90s_kib", "heap_15s_kib", "heap_90s_kib", "passes_ms_per_frame"):
    assert field in report, f"no {field} in {lines[0]}"
assert report["frames"] == frames, f"{report['frames']} frames, not {frames}"
assert report["time_to_first_frame_s"] > 0, "no time to the first frame"
assert 0 < report["frame_ms_median"] <= report["frame_ms_p95"] <= report["frame_ms_worst"], \
    "median, 95th percentile and worst out of order"
mean = 1000.0 / report["fps"]
assert report["frame_ms_median"] / 2 <= mean <= report["frame_ms_worst"], f"mean frame {mean:.3f} ms"
assert report["peak_rss_kib"] > 0, "no peak resident figure"
# 120 frames end at 2 s of the show: the 15 s and 90 s figures are not reached.
for field in ("rss_15s_kib", "rss_90s_kib", "heap_15s_kib", "heap_90s_kib"):
    assert report[field] == 0, f"{field} for an unreached time"

printed = re.search(r"median ([\d.]+) ms, 95th percentile ([\d.]+) ms, worst ([\d.]+) ms", text)
assert printed, "no frame-time line"
for value, field in zip(printed.groups(), ("frame_ms_median", "frame_ms_p95", "frame_ms_worst")):
    assert abs(float(value) - report[field]) <= HALF_CENT, f"printed {value}, JSON {field} {report[field]}"

passes = report["passes_ms_per_frame"]
assert len(passes) >= 5, f"passes: {passes}"
table = dict(re.findall(r"^(\S.*?)\s+([\d.]+)\s+[\d.]+\s+[\d.]+%$", text, re.M))
assert set(table) == set(passes), f"table rows {sorted(table)}, JSON passes {sorted(passes)}"
for name, value in passes.items():
    assert value >= 0, f"{name}: {value} ms"
    assert abs(float(table[name]) - value) <= HALF_CENT, f"{name}: table {table[name]}, JSON {value}"
total = sum(passes.values())
row_all = re.search(r"^all\s+([\d.]+)$", text, re.M)
assert row_all and abs(float(row_all.group(1)) - total) <= HALF_CENT + 0.0005 * len(passes), \
    f"the passes add up to {total:.3f} ms, the 'all' row says {row_all and row_all.group(1)}"
# The passes cover the whole frame: what they leave out (the clock step, the event pump) is small.
assert abs(total - mean) <= max(0.05 * mean, 0.2), f"the passes add up to {total:.3f} ms, the mean frame is {mean:.3f} ms"
print(f"benchmark: {frames} frames, median {report['frame_ms_median']} ms, mean {mean:.3f} ms, "
      f"passes add up to {total:.3f} ms over {len(passes)} passes")
PYTHON
