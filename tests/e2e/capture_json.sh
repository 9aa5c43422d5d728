# --capture OUT --json prints one JSON line on standard output whose frames and seconds are those
# written: the frames in the file (counted by ffprobe, or the stills' numbers), their span at the
# rate, the music written for it, and the position of the last frame. A span cut by --frames and
# one cut by the show's end, in a folder and in a video.
source "$(dirname "$0")/common.bash"
json_field() { sed -n "s/.*\"$2\":\([0-9.]*\).*/\1/p" <<<"$1"; }

# out fps start frames(empty: to the end) | expected frames, seconds, last position (ms)
cases=(
    "frames 60 40 30|30 0.500 40483"
    "end.mkv 30 95 |33 1.100 96066"
)
for case in "${cases[@]}"; do
    read -r out fps start frames <<<"${case%|*}"
    read -r want_frames want_seconds want_last <<<"${case#*|}"
    options=(--capture "$workdir/$out" --fps "$fps" --start "$start" --json)
    [[ -n "$frames" ]] && options+=(--frames "$frames")
    [[ $out == *.mkv ]] || options+=(--stills "$((want_frames - 1))" --stills-only)
    LIBGL_ALWAYS_SOFTWARE=1 "$pellum" "${options[@]}" >"$workdir/stdout" 2>"$workdir/stderr" ||
        fail "${options[*]}: exit code $?"
    json=$(grep '^{' "$workdir/stdout" | tail -n 1)
    [[ $(grep -c '^{' "$workdir/stdout") -eq 1 ]] || fail "${options[*]}: $(grep -c '^{' "$workdir/stdout") JSON lines"
    got_frames=$(json_field "$json" frames)
    got_seconds=$(json_field "$json" seconds)
    got_last=$(json_field "$json" last_position_ms)
    [[ "$got_frames $got_seconds $got_last" == "$want_frames $want_seconds $want_last" ]] ||
        fail "${options[*]}: frames $got_frames, seconds $got_seconds, last at $got_last ms; expected $want_frames, $want_seconds, $want_last ms"
    grep -q "^pellum: $want_frames frames ($want_seconds s) written to" "$workdir/stderr" ||
        fail "${options[*]}: the JSON and the line disagree: $(cat "$workdir/stderr")"
    # What was written: the video's frames and the length of its sound, or the last still and the music.
    if [[ $out == *.mkv ]]; then
        counted=$(ffprobe -v error -select_streams v:0 -count_frames -show_entries stream=nb_read_frames -of csv=p=0 "$workdir/$out")
        ((counted == want_frames)) || fail "$out holds $counted frames, the JSON says $got_frames"
        sound=$(ffmpeg -v error -i "$workdir/$out" -vn -f s16le -ac 2 -ar 44100 - | wc -c)
        sound=$((sound / 4))
        slack=2205   # 50 ms: the audio encoder's last block may be padded
    else
        [[ -f "$workdir/$out/frame_$(printf %06d $((want_frames - 1))).png" ]] || fail "$out: no still $((want_frames - 1))"
        sound=$((($(stat -c %s "$workdir/$out/music.wav") - 44) / 4))
        slack=0
    fi
    expected=$(awk -v s="$got_seconds" 'BEGIN { printf "%d", s * 44100 + 0.5 }')
    ((sound >= expected - slack && sound <= expected + slack)) ||
        fail "$out: $sound frames of sound for the JSON's $got_seconds s ($expected)"
    echo "$out: $json"
done
