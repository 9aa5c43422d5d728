# Text at 3840 × 2160 is drawn sharp in the window's pixels, in the layout of 1024 × 768: the
# title line over black at frame 150 against the 1024 × 768 golden frame scaled up. The
# measure is the share of edge pixels (between 10 % and 90 % of the brightest) per body pixel
# (above 50 %): scaling up widens every edge, a sharp edge stays a pixel or two wide.
source "$(dirname "$0")/common.bash"
golden=$golden_folder

"$pellum" --capture "$workdir/4k" --size 3840x2160 --stills 150 --stills-only --frames 151 2>"$workdir/stderr" \
    || fail "capture at 3840x2160 failed"
expect_own_line "pellum: 151 frames (2.517 s) written to *"
# The same show rectangle in both: 464 × 80 at (32, 672) in show pixels; the picture is
# 2880 × 2160 from x = 480 at 4K, 2.8125 pixels a show pixel.
convert "$golden/frame_000150.png" -crop 464x80+32+672 +repage -filter triangle -resize '1305x225!' \
    -colorspace gray "$workdir/up.png"
convert "$workdir/4k/frame_000150.png" -crop 1305x225+570+1890 +repage -colorspace gray "$workdir/4k.png"

share() {   # share IMAGE PERCENT: the share of pixels above PERCENT of the brightest
    local top
    top=$(convert "$1" -format '%[fx:maxima]' info:)
    convert "$1" -threshold "$(awk -v t="$top" -v p="$2" 'BEGIN { print t * p }')%" -format '%[fx:mean]' info:
}
edges_per_body() { awk -v lo="$(share "$1" 10)" -v hi="$(share "$1" 90)" -v mid="$(share "$1" 50)" \
    'BEGIN { if (mid <= 0) print "none"; else printf "%.3f\n", (lo - hi) / mid }'; }
body() { share "$1" 50; }
trim_box() { convert "$1" -threshold 50% -format '%@\n' info:; }

up=$(edges_per_body "$workdir/up.png")
sharp=$(edges_per_body "$workdir/4k.png")
[[ "$up" != none && "$sharp" != none ]] || fail "no text in the measured rectangle"
# Measured: 1.42 scaled up, 1.26 for the small face drawn at 4K, 0.34 for the large face.
awk -v s="$sharp" -v u="$up" 'BEGIN { exit !(s <= 0.5 * u) }' || fail "text at 3840x2160: $sharp edge pixels per body pixel, scaled up $up"

# The same text in the same place: as much body, and the same box within 2 show pixels.
awk -v a="$(body "$workdir/up.png")" -v b="$(body "$workdir/4k.png")" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(d <= 0.1 * a) }' \
    || fail "the text's body differs: $(body "$workdir/up.png") scaled up, $(body "$workdir/4k.png") at 4K"
read -r uw uh ux uy < <(trim_box "$workdir/up.png" | tr 'x+' '  ')
read -r sw sh sx sy < <(trim_box "$workdir/4k.png" | tr 'x+' '  ')
for pair in "$uw $sw" "$uh $sh" "$ux $sx" "$uy $sy"; do
    read -r a b <<<"$pair"
    ((a - b <= 6 && b - a <= 6)) || fail "the text's box moved: ${uw}x${uh}+${ux}+${uy} scaled up, ${sw}x${sh}+${sx}+${sy} at 4K"
done
echo "text at 3840x2160: $sharp edge pixels per body pixel, the 1024x768 frame scaled up $up; box ${sw}x${sh}+${sx}+${sy}"
