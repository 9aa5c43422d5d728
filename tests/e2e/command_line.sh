# The command line: help and version, and every unusable argument refused with one reason
# line alone (the usage is for --help) and exit code 2, or an impossible capture refused with
# exit code 1, before any window opens or any frame is drawn.
source "$(dirname "$0")/common.bash"

"$pellum" --help >"$workdir/help" || fail "--help failed"
for option in --windowed --fullscreen --capture --fps --frames --stills --benchmark --json --passes --greeting --help --version; do
    grep -q -- "$option" "$workdir/help" || fail "--help does not list $option"
done
"$pellum" --version | grep -q "^pellum [0-9]" || fail "--version"

expect() {   # code, pattern, arguments...
    local code=$1 pattern=$2
    shift 2
    set +e
    # A refusal comes at once; the timeout ends a run that was not refused.
    timeout 60 env PATH="${PELLUM_PATH:-$PATH}" DISPLAY= "$pellum" "$@" >"$workdir/stdout" 2>"$workdir/stderr"
    local status=$?
    set -e
    [[ $status -eq $code ]] || fail "$*: exit code $status, expected $code"
    our_lines | head -n 1 | grep -q -- "$pattern" || fail "$*: first line of our own '$(our_lines | head -n 1)'"
    if ((code == 2)); then
        [[ $(wc -l <"$workdir/stderr") -eq 1 && ! -s "$workdir/stdout" ]] || fail "$*: more than the one line"
    fi
    echo "$*: $code, $(our_lines | head -n 1)"
}
# DISPLAY is emptied above: a run that opened a window would fail differently.
expect 2 "unknown option '--bogus'" --bogus
expect 2 "unknown option 'show'" show
expect 2 "needs a rate" --capture "$workdir/out" --fps
expect 2 "bad frame rate '0'" --capture "$workdir/out" --fps 0
expect 2 "bad frame rate 'sixty'" --capture "$workdir/out" --fps sixty
expect 2 "bad frame rate '60/0'" --capture "$workdir/out" --fps 60/0
expect 2 "bad frame count '-5'" --benchmark --frames -5
expect 2 "'--fps' does not apply here" --benchmark --fps 30
expect 2 "'--json' does not apply here" --windowed --json
expect 2 "'--windowed' does not apply here" --benchmark --windowed
expect 2 "cannot be combined" --benchmark --capture "$workdir/out"
expect 1 "cannot write /nonexistent/show.mp4" --capture /nonexistent/show.mp4
expect 1 "must be a .mp4 or .mkv file, or a folder" --capture "$workdir/show.avi"
expect 1 "needs a folder" --capture "$workdir/show.mp4" --stills 1,2
PELLUM_PATH=/nonexistent expect 1 "ffmpeg program is not installed" --capture "$workdir/show.mp4"
[[ ! -e "$workdir/out" ]] || fail "a refused capture created its output"
