# The sheet's swing and the logo's rise keep their pace at any frame rate: stepped captures at
# 30 and 144 fps, each drawing only the compared frames while the clock steps over the rest,
# give at 20, 45 and 93 s the golden frames of the 60 fps capture (e2e.slow_capture_golden
# checks 60 fps itself, every frame drawn), within the same tolerance.
source "$(dirname "$0")/common.bash"
seconds=(20 45 93)

# capture FPS [ARGS...]: stills at the compared seconds, stopping after the last.
capture() {
    local fps=$1 stills="" s
    shift
    for s in "${seconds[@]}"; do stills+="${stills:+,}$((s * fps))"; done
    "$pellum" --capture "$workdir/$fps" --fps "$fps" --frames $((seconds[-1] * fps + 1)) \
        --stills "$stills" "$@" 2>"$workdir/stderr" || fail "$fps fps capture failed"
}

compare_with_golden() {   # FPS
    local fps=$1 s still
    for s in "${seconds[@]}"; do
        still=$(printf '%s/%s/frame_%06d.png' "$workdir" "$fps" $((s * fps)))
        [[ -f "$still" ]] || fail "$fps fps: no frame at $s s"
        match_golden "$still" "$(printf 'frame_%06d.png' $((s * 60)))" "$fps fps at $s s"
    done
}

capture 30 --stills-only
compare_with_golden 30
capture 144 --stills-only
compare_with_golden 144
