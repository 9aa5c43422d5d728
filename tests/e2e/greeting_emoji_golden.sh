# A greeting with colour emoji against its golden frames: the emoji example's first slot at
# 10 s, three lines of words and emoji over the sheet, laid out and drawn whole by the text
# stack (the handwriting face, Noto Color Emoji) at 1024 x 768 and at 3840 x 2160, each line
# drawn for its size, as when they were checked by eye: the pictures in their own colours,
# their edges blended without a dark fringe.
source "$(dirname "$0")/common.bash"
example=$project/examples/greeting-emoji.txt

"$pellum" --capture "$workdir/small" --greeting "$example" --stills 600 --stills-only --frames 601 \
    2>"$workdir/stderr" || fail "capture with the emoji greeting failed"
expect_own_line "pellum: 601 frames (*) written to *"
match_golden "$workdir/small/frame_000600.png" greeting/emoji_frame_000600.png "the emoji greeting at 10 s"

"$pellum" --capture "$workdir/large" --size 3840x2160 --greeting "$example" --stills 600 --stills-only \
    --frames 601 2>"$workdir/stderr" || fail "capture of the emoji greeting at 3840x2160 failed"
expect_own_line "pellum: 601 frames (*) written to *"
# The golden step, and as many differing pixels for the frame's area as match_golden allows.
match_frame "$golden_folder/greeting/emoji_3840x2160_frame_000600.png" "$workdir/large/frame_000600.png" 5 8400 \
    "the emoji greeting at 10 s, 3840x2160"
