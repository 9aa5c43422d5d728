#!/usr/bin/env bash
# Compares the picture of this working tree's program with that of another git revision. Builds
# REV into a folder of its own, captures PNG stills of both at 60 fps (every 6th frame of the
# whole show unless told otherwise) and checks that in every frame at least 99.9 % of the
# pixels differ by at most 2/255 in every channel. Prints one line per frame and a verdict;
# exit code 0 when every frame passes.
#   scripts/compare-revisions.sh REV [--every K] [--frames N] [--keep DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

usage() { echo "usage: scripts/compare-revisions.sh REV [--every K] [--frames N] [--keep DIR]" >&2; exit 2; }
[[ $# -ge 1 ]] || usage
rev=$1
shift
every=6
frames=5766   # the whole show at 60 fps
keep=
while [[ $# -gt 0 ]]; do
    case $1 in
        --every) [[ $# -ge 2 && $2 =~ ^[1-9][0-9]*$ ]] || usage; every=$2; shift 2 ;;
        --frames) [[ $# -ge 2 && $2 =~ ^[1-9][0-9]*$ ]] || usage; frames=$2; shift 2 ;;
        --keep) [[ $# -ge 2 ]] || usage; keep=$2; shift 2 ;;
        *) usage ;;
    esac
done
sha=$(git rev-parse --verify --quiet "$rev^{commit}") || { echo "compare-revisions: no revision '$rev'" >&2; exit 1; }
jobs=${JOBS:-2}

# This tree's program and the frame comparer.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs" --target pellum compare_frames >/dev/null

# The other revision, exported (not checked out) into its own folder and built once.
other=build-compare/${sha:0:12}
if [[ ! -x $other/build/pellum ]]; then
    rm -rf "$other"
    mkdir -p "$other/tree"
    git archive "$sha" | tar -x -C "$other/tree"
    cmake -S "$other/tree" -B "$other/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
    cmake --build "$other/build" -j "$jobs" --target pellum >/dev/null
fi

out=${keep:-$(mktemp -d)}
[[ -n $keep ]] || trap 'rm -rf "$out"' EXIT
mkdir -p "$out"
stills=$(seq -s, 0 "$every" $((frames - 1)))
xvfb=()
[[ -z "${DISPLAY:-}" ]] && command -v xvfb-run >/dev/null && xvfb=(xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp")

# Each program runs from its own tree, with the data files of its own revision; the two
# captures run side by side.
capture() {   # tree, program, folder
    local start=$SECONDS
    (cd "$1" && "${xvfb[@]}" "$2" --capture "$3" --frames "$frames" --stills "$stills" 2>"$3.log") \
        || { echo "compare-revisions: capture by $2 failed:" >&2; cat "$3.log" >&2; return 1; }
    echo "captured $(ls "$3" | grep -c '\.png$') stills with $2 in $((SECONDS - start)) s"
}
capture "$root/$other/tree" "$root/$other/build/pellum" "$out/before" &
before=$!
capture "$root" "$root/build/pellum" "$out/after" &
after=$!
wait $before || exit 1
wait $after || exit 1

echo "revision ${sha:0:12} (before) against the working tree (after), every ${every}th frame of $frames:"
if build/compare_frames "$out/before" "$out/after" 2 99.9; then
    echo "verdict: PASS (every frame within 2/255 on at least 99.9 % of its pixels)"
else
    echo "verdict: FAIL"
    exit 1
fi
