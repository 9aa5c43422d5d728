# No growth over a run: in a whole stepped run (the benchmark, which keeps no frames and no
# music), resident memory when the show's clock passes 90 s is within 2 MiB of what it is at 15 s.
# Measured: 0 KiB apart with the fixed-function passes, 1032 KiB once with the shader passes;
# the heap in use stayed within 0.2 MiB over a live run. The 2 MiB leaves room for pages the
# allocator and the GL keep, not for a growing cache.
source "$(dirname "$0")/common.bash"
limit_kib=2048

"$pellum" --benchmark --json >"$workdir/stdout" 2>"$workdir/stderr" || fail "benchmark failed"
json=$(grep '^{' "$workdir/stdout" | tail -n 1)
field() { sed -n "s/.*\"$1\":\([0-9]*\).*/\1/p" <<<"$json"; }
at15=$(field rss_15s_kib)
at90=$(field rss_90s_kib)
[[ -n "$at15" && -n "$at90" ]] || fail "no resident figures in: $json"
((at15 > 0 && at90 > 0)) || fail "the run did not reach 90 s: $json"
growth=$((at90 - at15))
((growth <= limit_kib && growth >= -limit_kib)) ||
    fail "resident $at15 KiB at 15 s, $at90 KiB at 90 s: $growth KiB apart, more than $limit_kib"
echo "resident: $at15 KiB at 15 s, $at90 KiB at 90 s, $growth KiB apart (limit $limit_kib)"
