# A capture where there is no display, as on a server: no DISPLAY (unset, then empty), no
# WAYLAND_DISPLAY and no XDG_RUNTIME_DIR. The run prints its one result line and nothing else
# at all, no library's message either, and writes its frames.
source "$(dirname "$0")/common.bash"

for display in unset empty; do
    no_display=(-u DISPLAY)
    [[ $display == empty ]] && no_display=(DISPLAY=)
    set +e
    # Mesa's EGL drivers keep some memory until they are unloaded at exit, where LeakSanitizer
    # can no longer name them: in the sanitizer build this path is not checked for leaks.
    env -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR "${no_display[@]}" ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
        "$pellum" --capture "$workdir/$display" --frames 3 >"$workdir/stdout" 2>"$workdir/stderr"
    status=$?
    set -e
    [[ $status -eq 0 ]] || fail "DISPLAY $display: exit code $status"
    [[ "$(cat "$workdir/stderr")" == "pellum: 3 frames ("*") written to $workdir/$display" ]] ||
        fail "DISPLAY $display: stderr is not just the result line"
    [[ ! -s "$workdir/stdout" ]] || fail "DISPLAY $display: printed on stdout: $(head -n 3 "$workdir/stdout")"
    [[ -f "$workdir/$display/frame_000002.png" ]] || fail "DISPLAY $display: no frames written"
    echo "DISPLAY $display, no XDG_RUNTIME_DIR: $(cat "$workdir/stderr")"
done
