# Started from another folder the show finds its data beside the program and prints nothing of
# its own; with no sound device it says why in one line and points to --no-sound, which then
# plays; with no data anywhere the one line names every place searched.
source "$(dirname "$0")/common.bash"

# play_briefly ARGS...: the show starts (at 40 s, where every data file is drawn), draws its
# picture, ends on Escape with exit 0 and nothing of its own on stderr.
play_briefly() {
    start_pellum "$@" --start 40
    local window
    window=$(wait_window "P e l l u m" 30 --pid)
    wait_drawn "$window" 30
    press_escape "$window" 30
    [[ $status -eq 0 ]] || fail "$*: exit code $status after Escape"
    expect_quiet "$*: a good run"
}

# installed_data_folder PROGRAM: the installed data folder it names in --version's second line.
installed_data_folder() {
    local folder
    folder=$("$1" --version | sed -n 's/^installed data folder: //p')
    [[ "$folder" == /*/share/pellum/data ]] || fail "$1 --version names no installed data folder ('$folder')"
    echo "$folder"
}

source_data=$project/data
build_folder=$(dirname "$pellum")
cd /
play_briefly --windowed
echo "from /: plays, exit 0, nothing printed"

SDL_AUDIODRIVER=no-such-driver start_pellum --windowed
wait_exit 30
[[ $status -eq 1 ]] || fail "no sound device: exit code $status"
# SDL's own reason, in brackets, is worded differently from one SDL version to the next.
expect_own_line "pellum: no sound device could be opened (*); run with --no-sound to watch without music"
echo "no sound device: exit 1, $(cat "$workdir/stderr")"

SDL_AUDIODRIVER=no-such-driver play_briefly --windowed --no-sound
echo "--no-sound with no sound device: plays, exit 0, nothing printed"

# A copy of the program with no data folder beside it, started from /.
mkdir -p "$workdir/alone/bin"
cp "$pellum" "$workdir/alone/bin/pellum"
pellum=$workdir/alone/bin/pellum
installed=$(installed_data_folder "$pellum")
start_pellum --windowed
wait_exit 30
[[ $status -eq 1 ]] || fail "no data folder: exit code $status"
bin=$workdir/alone/bin
expect_own_line "pellum: no data folder found: none of data, $bin/data, $bin/../data, $bin/../share/pellum/data, $installed holds the show's files (use --data DIR)"
echo "no data folder: exit 1, $(cat "$workdir/stderr")"

# The compiled-in folder is searched: the build's copy of the program that names a folder in
# the build tree, holding the data there, captures from / with nothing beside it.
elsewhere=$build_folder/pellum_installed_elsewhere
installed_data=$(installed_data_folder "$elsewhere")
[[ "$installed_data" == */installed-elsewhere/share/pellum/data ]] ||
    fail "$elsewhere names $installed_data, not a folder in the build tree"
cp "$elsewhere" "$workdir/alone/bin/pellum"
mkdir -p "$(dirname "$installed_data")"
ln -sfn "$source_data" "$installed_data"
set +e
"$workdir/alone/bin/pellum" --capture "$workdir/from-installed" --frames 2 2>"$workdir/stderr"
status=$?
set -e
rm -rf "${installed_data%/share/pellum/data}"
[[ $status -eq 0 ]] || fail "the compiled-in data folder $installed_data was not searched"
[[ -f "$workdir/from-installed/frame_000001.png" ]] || fail "no frames from the compiled-in data folder"
echo "the compiled-in data folder is searched"

start_pellum --windowed --data "$workdir/none"
wait_exit 30
[[ $status -eq 1 ]] || fail "--data to nowhere: exit code $status"
expect_own_line "pellum: data folder $workdir/none: missing"
echo "--data to nowhere: exit 1"
