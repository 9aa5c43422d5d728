# Each data file missing in turn, then each replaced by a truncated copy: start-up fails with
# exit code 1, without a crash, and the window goes again at once.
source "$(dirname "$0")/common.bash"
data=$(pwd)/data
files=(chicken-surplus.ogg txr1.jpg txr3.jpg santa4.png)

run_with() {   # description
    local start=$SECONDS
    pushd "$workdir/show" >/dev/null
    start_pellum --windowed
    wait_exit 60
    popd >/dev/null
    [[ $status -eq 1 ]] || fail "$1: exit code $status, expected 1"
    ((SECONDS - start <= 10)) || fail "$1: took $((SECONDS - start)) s to fail"
    echo "$1: exit 1"
}

for file in "${files[@]}"; do
    rm -rf "$workdir/show" && mkdir -p "$workdir/show/data" && cp "$data"/* "$workdir/show/data/"
    rm "$workdir/show/data/$file"
    run_with "missing $file"

    cp "$data/$file" "$workdir/show/data/$file"
    size=$(stat -c %s "$data/$file")
    truncate -s $((size / 2)) "$workdir/show/data/$file"
    run_with "truncated $file"
done
