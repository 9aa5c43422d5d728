# No growth over a run: in a whole stepped run (the benchmark, which keeps no frames and no
# music), the heap in use when the show's clock passes 90 s is within 512 KiB of what it is at
# 15 s, and the resident set within 4 MiB. The heap is what a leak or a growing cache of ours or
# the GL's shows in (measured: 55 KiB apart). The resident set also holds pages the allocator
# keeps after a burst and the GL's compiled shaders: it has stepped up by about 1 MiB once, late
# in a run, with the heap flat; the looser bound catches only a gross leak outside the heap.
source "$(dirname "$0")/common.bash"
heap_limit_kib=512
resident_limit_kib=4096

"$pellum" --benchmark --json >"$workdir/stdout" 2>"$workdir/stderr" || fail "benchmark failed"
json=$(grep '^{' "$workdir/stdout" | tail -n 1)
field() { sed -n "s/.*\"$1\":\([0-9]*\).*/\1/p" <<<"$json"; }
check_growth() {   # name, field at 15 s, field at 90 s, limit in KiB
    local at15 at90 growth
    at15=$(field "$2")
    at90=$(field "$3")
    [[ -n "$at15" && -n "$at90" ]] || fail "no $1 figures in: $json"
    ((at15 > 0 && at90 > 0)) || fail "the run did not reach 90 s: $json"
    growth=$((at90 - at15))
    ((growth <= $4 && growth >= -$4)) ||
        fail "$1 $at15 KiB at 15 s, $at90 KiB at 90 s: $growth KiB apart, more than $4"
    echo "$1: $at15 KiB at 15 s, $at90 KiB at 90 s, $growth KiB apart (limit $4)"
}
check_growth "heap in use" heap_15s_kib heap_90s_kib $heap_limit_kib
check_growth resident rss_15s_kib rss_90s_kib $resident_limit_kib
