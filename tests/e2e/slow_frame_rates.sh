# The sheet's swing and the logo's rise keep their pace at any frame rate: stepped captures at
# 30 and 144 fps give, at 20, 45 and 93 s, the golden frames of the 60 fps capture
# (e2e.slow_capture_golden checks 60 fps itself), within the same tolerance.
source "$(dirname "$0")/common.bash"
golden=$(pwd)/tests/golden
# Show second → golden frame (60 fps numbering).
seconds=(20 45 93)

for fps in 30 144; do
    stills=""
    for s in "${seconds[@]}"; do stills+="${stills:+,}$((s * fps))"; done
    last=$((seconds[-1] * fps))
    "$pellum" --capture "$workdir/$fps" --fps "$fps" --frames $((last + 1)) --stills "$stills" \
        2>"$workdir/stderr" || fail "$fps fps capture failed"
    for s in "${seconds[@]}"; do
        name=$(printf 'frame_%06d.png' $((s * 60)))
        still=$(printf '%s/%s/frame_%06d.png' "$workdir" "$fps" $((s * fps)))
        [[ -f "$still" ]] || fail "$fps fps: no frame at $s s"
        # As in slow_capture_golden.sh: the fuzz and count allow rasterisation differences only.
        differing=$(compare -metric AE -fuzz 2% "$golden/$name" "$still" null: 2>&1 || true)
        [[ "$differing" =~ ^[0-9]+$ ]] || fail "$fps fps at $s s: cannot compare ($differing)"
        ((differing <= 800)) || fail "$fps fps at $s s: $differing pixels differ from $name"
        echo "$fps fps at $s s: $differing pixels differ from $name"
    done
done
