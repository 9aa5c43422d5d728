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

printf 'Merry Christmas\n\nTo all of you\nnear and far\nand \xf0\x9f\xa6\x84 too\n' >"$workdir/greeting.txt"
printf 'Title\n\nNo\xebl\n' >"$workdir/latin1.txt"
# Emoji the show draws, then a heart on fire (the heart, U+FE0F, a joiner, fire) and a thumb
# with a skin tone: each refused at its first character the show cannot draw.
printf 'Merry Christmas \xf0\x9f\x8e\x84\n\nLove \xe2\x9d\xa4\xef\xb8\x8f\xe2\x80\x8d\xf0\x9f\x94\xa5\n' >"$workdir/joined.txt"
printf 'Thanks \xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd\n' >"$workdir/tone.txt"
mkdir "$workdir/folder"
# DISPLAY is emptied: a run that opened a window would fail differently.
refuse "pellum: greeting.txt: line 5: the font has no character U+1F984" --greeting greeting.txt
refuse "pellum: joined.txt: line 3: the font has no character U+200D" --greeting joined.txt
refuse "pellum: tone.txt: line 1: the font has no character U+1F3FD" --greeting tone.txt
refuse "pellum: latin1.txt: line 3, column 3: not UTF-8 (a character cut short)" --greeting latin1.txt --windowed
refuse "pellum: folder: not a regular file (a folder)" --greeting folder --no-sound
refuse "pellum: greeting.txt: line 5: the font has no character U+1F984" \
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
