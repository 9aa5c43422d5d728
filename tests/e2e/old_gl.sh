# A GL that cannot run the passes (here Mesa held to OpenGL 2.1 without framebuffer objects) is
# refused at start-up with one line of ours and exit 1, before anything is drawn. Mesa may add
# lines of its own about the override; only ours are counted.
source "$(dirname "$0")/common.bash"
export MESA_GL_VERSION_OVERRIDE=2.1 MESA_EXTENSION_OVERRIDE="-GL_ARB_framebuffer_object"
for args in "--windowed --no-sound" "--benchmark --frames 2"; do
    # shellcheck disable=SC2086
    start_pellum $args
    wait_exit 30
    [[ $status -eq 1 ]] || fail "$args: exit code $status, not 1"
    ours=$(grep -c '^pellum: ' "$workdir/stderr" || true)
    ((ours == 1)) || fail "$args: $ours lines of ours, not 1"
    grep -qx 'pellum: this OpenGL cannot draw the show: it needs OpenGL 2.1 with GLSL 1.20 and framebuffer objects' \
        "$workdir/stderr" || fail "$args: not the line for a GL without the passes' needs"
done
echo "old GL: refused with one line, exit 1"
