# Each data file missing or defective in turn: start-up fails at once with exit code 1 and
# exactly one line on stderr naming the file and the reason; nothing blocks on a FIFO.
source "$(dirname "$0")/common.bash"
data=$(pwd)/data
show=$workdir/show

# A PNG wider than any GL allows today (llvmpipe: 16384), written by zlib alone.
wide_png() {
    python3 - "$1" <<'PY'
import struct, sys, zlib
width, height = 40000, 1
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
raw = b"".join(b"\0" + b"\0" * (width * 4) for _ in range(height))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")
open(sys.argv[1], "wb").write(png)
PY
}

# defect FILE: replaces data/FILE in the show folder.
defect() {
    local target=$show/data/$2
    rm -rf "$target"
    case $1 in
    missing) ;;
    cut-short) head -c $(($(stat -c %s "$data/$2") / 2)) "$data/$2" >"$target" ;;
    folder) mkdir "$target" ;;
    fifo) mkfifo "$target" ;;
    device) ln -s /dev/zero "$target" ;;
    text) echo "not a picture or a song" >"$target" ;;
    other-image) cp "$data/txr1.jpg" "$target" ;;
    opus) ffmpeg -v error -f lavfi -i sine=frequency=440:duration=1 -c:a libopus "$target" ;;
    wide) wide_png "$target" ;;
    esac
}

# file | defect | the reason expected after "pellum: data/<file>: "
cases=(
    "chicken-surplus.ogg|missing|missing"
    "chicken-surplus.ogg|cut-short|cut short"
    "chicken-surplus.ogg|folder|not a regular file (a folder)"
    "chicken-surplus.ogg|fifo|not a regular file (a FIFO)"
    "chicken-surplus.ogg|text|not an Ogg Vorbis stream"
    "chicken-surplus.ogg|other-image|not an Ogg Vorbis stream"
    "chicken-surplus.ogg|opus|not an Ogg Vorbis stream"
    "txr1.jpg|missing|missing"
    "txr1.jpg|cut-short|cut short"
    "txr1.jpg|fifo|not a regular file (a FIFO)"
    "txr1.jpg|device|not a regular file (a device)"
    "txr3.jpg|missing|missing"
    "txr3.jpg|cut-short|cut short"
    "txr3.jpg|folder|not a regular file (a folder)"
    "txr3.jpg|text|not a PNG or JPEG image"
    "santa4.png|missing|missing"
    "santa4.png|cut-short|cut short"
    "santa4.png|fifo|not a regular file (a FIFO)"
    "santa4.png|text|not a PNG or JPEG image"
    "santa4.png|wide|too large for this GL (40000 x 1 pixels; it allows at most @"
)

for row in "${cases[@]}"; do
    IFS='|' read -r file kind reason <<<"$row"
    rm -rf "$show" && mkdir -p "$show/data" && cp "$data"/* "$show/data/"
    defect "$kind" "$file"
    start=$SECONDS
    pushd "$show" >/dev/null
    start_pellum --windowed
    wait_exit 60
    popd >/dev/null
    [[ $status -eq 1 ]] || fail "$file $kind: exit code $status, expected 1"
    ((SECONDS - start <= 15)) || fail "$file $kind: took $((SECONDS - start)) s to fail"
    lines=$(wc -l <"$workdir/stderr")
    line=$(cat "$workdir/stderr")
    ((lines == 1)) || fail "$file $kind: $lines lines on stderr, expected 1"
    # The GL's own limit stands at @: only the words before it are compared.
    expected="pellum: data/$file: $reason"
    prefix=${expected%%@*}
    [[ "$expected" == *@* ]] && line_start=${line:0:${#prefix}} || line_start=$line
    [[ "$line_start" == "$prefix" ]] || fail "$file $kind: '$line', expected '$expected'"
    echo "$file $kind: exit 1, $line"
done
