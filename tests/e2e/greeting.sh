# A greeting of the sender's own: a file the show cannot draw is refused with exactly one line
# naming the file, the line and the reason, exit code 1, before any window opens or any output
# is written; a good one shows its words in a capture in place of the show's own.
source "$(dirname "$0")/common.bash"
examples=$project/examples

refuse() {   # expected line, arguments...
    local line=$1
    shift
    set +e
    (cd "$workdir" && DISPLAY= "$pellum" "$@" >"$workdir/stdout" 2>"$workdir/stderr")
    local status=$?
    set -e
    [[ $status -eq 1 ]] || fail "$*: exit code $status, expected 1"
    [[ "$(our_lines)" == "$line" ]] || fail "$*: '$(our_lines)', expected the one line '$line'"
    echo "$*: 1, $line"
}

# A character no installed face has (a private-use one), a control character in Cyrillic, and a
# line of Japanese too long to read even when shrunk: each refused on its line.
printf 'Merry Christmas\n\nTo all of you\nnear and far\nand \xee\x80\x80 too\n' >"$workdir/greeting.txt"
printf 'Title\n\nNo\xebl\n' >"$workdir/latin1.txt"
printf '\xd0\xa1 \xd0\xa0\xd0\xbe\xd0\xb6\x07\xd0\xb4\n' >"$workdir/control.txt"
long=$(printf '\xe3\x83\xa1\xe3\x83\xaa\xe3\x83\xbc%.0s' $(seq 20))
printf 'Title\n\n%s\n' "$long" >"$workdir/long.txt"
mkdir "$workdir/folder"
# DISPLAY is emptied: a run that opened a window would fail differently.
refuse "pellum: greeting.txt: line 5: the font has no character U+E000" --greeting greeting.txt
refuse "pellum: control.txt: line 1: the font has no character U+0007" --greeting control.txt
set +e
(cd "$workdir" && DISPLAY= "$pellum" --greeting long.txt >"$workdir/stdout" 2>"$workdir/stderr")
status=$?
set -e
[[ $status -eq 1 && "$(our_lines)" =~ ^"pellum: long.txt: line 3: too long to read on screen ("[0-9]+" units wide, at most 976)"$ ]] ||
    fail "a long Japanese line: exit code $status, '$(our_lines)'"
echo "long.txt: 1, $(our_lines)"
refuse "pellum: latin1.txt: line 3, column 3: not UTF-8 (a character cut short)" --greeting latin1.txt --windowed
refuse "pellum: folder: not a regular file (a folder)" --greeting folder --no-sound
refuse "pellum: greeting.txt: line 5: the font has no character U+E000" \
    --capture "$workdir/out" --greeting greeting.txt
[[ ! -e "$workdir/out" ]] || fail "a refused greeting left a capture behind"

# The same frame in slot 2 (20 s), with and without the example greeting: the text differs,
# and only where text is drawn (the upper part of the screen holds no text in that slot).
"$pellum" --capture "$workdir/own" --stills 1200 --stills-only --frames 1201 2>"$workdir/stderr" ||
    fail "capture without a greeting failed"
"$pellum" --capture "$workdir/greeting" --stills 1200 --stills-only --frames 1201 \
    --greeting "$examples/greeting.txt" 2>"$workdir/stderr" || fail "capture with a greeting failed"
differing=$(compare -metric AE -fuzz 2% "$workdir/own/frame_001200.png" "$workdir/greeting/frame_001200.png" null: 2>&1 || true)
[[ "$differing" =~ ^[0-9]+$ ]] || fail "cannot compare the frames ($differing)"
((differing > 2000)) || fail "the greeting changed only $differing pixels"
top=$(compare -metric AE -fuzz 2% "$workdir/own/frame_001200.png[1024x120+0+0]" \
    "$workdir/greeting/frame_001200.png[1024x120+0+0]" null: 2>&1 || true)
[[ "$top" == 0 ]] || fail "the greeting changed $top pixels above the text"
echo "greeting: $differing pixels of the frame at 20 s differ from the show's own text, none above it"
