# A 60 fps capture of the whole show into a folder, the one run of the suite that draws every
# frame of it: exactly the frames the show presents (positions truncated to whole milliseconds,
# the last at 96099 ms: 5766 frames), the music of the same span, the sheet from the frame at
# 5000 ms, frames at about 2.5, 7.5, 20, 30, 45, 70 and 93 s that match the references in
# tests/golden (scripts/update-golden.sh makes them), and no growth over the run.
#
# No growth: the heap in use when the show's clock passes 90 s is within 512 KiB of what it is
# at 15 s, and the resident set within 4 MiB. The heap is what a leak or a growing cache of ours
# or the GL's shows in (measured: 55 KiB apart). The resident set is read after the allocator
# has given back the free pages it keeps after a burst (which once made it 7 MiB apart with the
# heap flat); it still holds the GL's compiled shaders, so the looser bound catches only a gross
# leak outside the heap.
source "$(dirname "$0")/common.bash"
golden=$golden_folder
stills=299,300,5765
for reference in "$golden"/frame_*.png; do
    number=$(basename "$reference" .png)
    stills+=",$((10#${number#frame_}))"
done

heap_limit_kib=512
resident_limit_kib=4096
"$pellum" --capture "$workdir/frames" --stills "$stills" --json >"$workdir/stdout" 2>"$workdir/stderr" ||
    fail "capture failed"
grep -q "^pellum: 5766 frames (96.100 s) written to" "$workdir/stderr" || fail "not 5766 frames"
[[ -f "$workdir/frames/frame_005765.png" ]] || fail "no frame 5765"

# 96.1 s of stereo 16-bit at 44100 Hz after the 44-byte header.
size=$(stat -c %s "$workdir/frames/music.wav")
((size == 44 + 4238010 * 4)) || fail "music.wav holds $(((size - 44) / 4)) frames, not 4238010"

pixel() { convert "$1" -crop 1x1+"$2"+"$3" -format '%[fx:int(255*(r+g+b)/3)]' info:; }
# Left of the logo's artwork the band is see-through: black before the sheet, the sheet after.
(($(pixel "$workdir/frames/frame_000299.png" 20 150) == 0)) || fail "sheet drawn before 5000 ms"
(($(pixel "$workdir/frames/frame_000300.png" 20 150) > 40)) || fail "no sheet at 5000 ms"

for reference in "$golden"/frame_*.png; do
    name=$(basename "$reference")
    match_golden "$workdir/frames/$name" "$name" "$name"
done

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
echo "capture: 5766 frames, music 96.1 s, golden frames match, no growth"
