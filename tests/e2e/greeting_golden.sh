# A greeting of the sender's own against its golden frame: the example greeting's first slot at
# 10 s, its accented names (Małgorzata, Søren, Ágnes) fully shown, drawn as when it was checked
# by eye. The frame lives in a folder of its own, apart from the show's own golden frames.
source "$(dirname "$0")/common.bash"

"$pellum" --capture "$workdir/greeting" --greeting "$project/examples/greeting.txt" \
    --stills 600 --stills-only --frames 601 2>"$workdir/stderr" || fail "capture with the example greeting failed"
expect_own_line "pellum: 601 frames (*) written to *"
match_golden "$workdir/greeting/frame_000600.png" greeting/frame_000600.png "the example greeting at 10 s"
