# The data files, damaged or replaced, one case per row, through the real program.
# A refused case ends within 2 s of CPU time (10 s in a sanitizer build) with exit code 1, no
# sanitizer report, and exactly one line of its own on stderr: "pellum: data/<file>: <reason>";
# nothing blocks on a FIFO. A playing case (valid but unusual data) is still running 5 s into the
# show, its picture drawn, then ends on SIGTERM with exit code 0 and nothing of its own on stderr.
source "$(dirname "$0")/common.bash"
data=$project/data
show="$workdir/show"
made="$workdir/made"
mkdir -p "$made"
TIMEFORMAT="%R %U %S"
# The CPU bound catches work out of all proportion to a refusal (decoding a huge image, reading
# a device to its end), not a slow start: the sanitizers slow everything several times over.
cpu_limit=2.0
if ldd "$pellum" | grep -qE 'lib(a|ub)san'; then
    cpu_limit=10.0
fi

# ---- Inputs made once, from the data files themselves ----
python3 - "$data" "$made" <<'EOF'
import struct, sys, zlib
data, made = sys.argv[1], sys.argv[2]

def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

def png(width, height, rows):
    head = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(rows))
            + chunk(b"IEND", b""))

# A PNG whose header claims 100000 x 100000 and whose data holds one row; and one of 0 x 0.
open(f"{made}/huge.png", "wb").write(png(100000, 100000, b"\0" * 401))
open(f"{made}/empty-size.png", "wb").write(png(0, 0, b""))

# The surface JPEG with its frame header's size replaced: 65000 x 65000, and 0 x 0.
jpeg = bytearray(open(f"{data}/txr3.jpg", "rb").read())
at = 2
while at + 4 <= len(jpeg):
    marker, length = jpeg[at + 1], struct.unpack(">H", jpeg[at + 2:at + 4])[0]
    if marker in (0xC0, 0xC1, 0xC2):
        break
    at += 2 + length
else:
    sys.exit("no frame header in txr3.jpg")
for name, side in (("huge.jpg", 65000), ("empty-size.jpg", 0)):
    jpeg[at + 5:at + 9] = struct.pack(">HH", side, side)
    open(f"{made}/{name}", "wb").write(jpeg)

# A PNG wider than any GL allows today (llvmpipe: 16384).
open(f"{made}/wide.png", "wb").write(png(40000, 1, b"\0" * 160001))

# The music without its last two pages: whole pages, but no end-of-stream page.
ogg = open(f"{data}/chicken-surplus.ogg", "rb").read()
starts, at = [], 0
while at + 27 <= len(ogg) and ogg[at:at + 4] == b"OggS":
    starts.append(at)
    segments = ogg[at + 26]
    at += 27 + segments + sum(ogg[at + 27:at + 27 + segments])
open(f"{made}/last-pages-cut.ogg", "wb").write(ogg[:starts[-2]])
EOF
convert "$data/santa4.png" -depth 16 "$made/deep16.png"
convert "$data/santa4.png" "PNG8:$made/palette.png"
convert "$data/santa4.png" -colorspace Gray -alpha off "$made/grey.png"
convert "$data/txr1.jpg" -interlace JPEG "$made/progressive.jpg"
convert "$data/txr3.jpg" -resize '1x1!' "$made/one-pixel.jpg"
convert "$data/txr1.jpg" -resize '300x200!' "$made/not-power-of-two.jpg"
convert "$data/txr1.jpg" "$made/png-content.png"
music_cut() { ffmpeg -v error -t "$1" -i "$data/chicken-surplus.ogg" "${@:2}"; }
music_cut 2 -ac 1 -ar 22050 -c:a libvorbis "$made/mono-22050.ogg"
music_cut 8 -ac 6 -c:a libvorbis "$made/six-channels.ogg"
music_cut 3 -c:a libopus "$made/opus.ogg"
music_cut 3 -c:a flac "$made/flac.ogg"
music_cut 3 -f wav "$made/music.wav"

# ---- The damage done to one file of a fresh copy of the data ----
damage() {   # kind, file
    local target="$show/data/$2" size
    size=$(stat -c %s "$data/$2")
    case $1 in
    missing) rm "$target" ;;
    empty) : >"$target" ;;
    cut10 | cut50 | cut90) truncate -s $((size * ${1#cut} / 100)) "$target" ;;
    header) printf 'This is not the header you are looking for.' | dd of="$target" bs=1 seek=8 conv=notrunc status=none ;;
    directory) rm "$target" && mkdir "$target" ;;
    fifo) rm "$target" && mkfifo "$target" ;;
    device) rm "$target" && ln -s /dev/zero "$target" ;;
    text) printf 'just some words\nin two lines\n' >"$target" ;;
    made:*) cp "$made/${1#made:}" "$target" ;;
    data:*) cp "$data/${1#data:}" "$target" ;;
    *) fail "unknown damage $1" ;;
    esac
}

sanitizer_report() { grep -qE 'Sanitizer|runtime error:' "$workdir/stderr"; }

refused() {   # kind, file, reason (the start of what follows the file's name)
    local what="$2, $1" lines expected
    pushd "$show" >/dev/null
    # The program's own CPU time is what must stay short; on this shared machine its wall time
    # varies with the load, so that only guards against a hang.
    set +e
    { time timeout 60 "$pellum" --windowed >"$workdir/stdout" 2>"$workdir/stderr"; } 2>"$workdir/time"
    status=$?
    set -e
    popd >/dev/null
    read -r wall user system <"$workdir/time"
    cpu=$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.2f", u + s }')
    [[ $status -ne 124 ]] || fail "$what: still running after 60 s"
    [[ $status -eq 1 ]] || fail "$what: exit code $status, expected 1"
    ! sanitizer_report || fail "$what: sanitizer report"
    awk -v t="$cpu" -v limit="$cpu_limit" 'BEGIN { exit !(t <= limit) }' ||
        fail "$what: took $cpu s of CPU time to fail (at most $cpu_limit)"
    lines=$(our_lines | wc -l)
    [[ $lines -eq 1 ]] || fail "$what: $lines lines of our own on stderr, expected 1"
    expected="pellum: data/$2: $3"
    [[ "$(our_lines)" == "$expected"* ]] || fail "$what: '$(our_lines)', expected '$expected...'"
    echo "refused   $what: exit 1 after $cpu s CPU, $wall s: $(our_lines)"
}

# A playing case goes on past 5 s of the show (the sheet's textures drawn, the 2-second music
# over). SDL's disk driver stands for the sound device and plays faster than real time (10 ms
# per 23 ms buffer), so that what it has been given tells how far the show is.
plays() {   # kind, file
    local window heard=$workdir/heard.raw deadline
    rm -f "$heard"
    pushd "$show" >/dev/null
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$heard SDL_DISKAUDIODELAY=10 start_pellum --windowed
    popd >/dev/null
    window=$(wait_window "P e l l u m" 30 --pid)
    deadline=$((SECONDS + 60))
    # 16-bit stereo at 44100 Hz: 176400 bytes a second.
    until [[ -f "$heard" ]] && (($(stat -c %s "$heard") > 5 * 176400)); do
        kill -0 "$pid" 2>/dev/null || fail "$2, $1: ended before 5 s of the show"
        ((SECONDS < deadline)) || fail "$2, $1: less than 5 s of the show played in 60 s"
        sleep 0.1
    done
    wait_drawn "$window" 30
    kill -TERM "$pid"
    wait_exit 20
    [[ $status -eq 0 ]] || fail "$2, $1: exit code $status after SIGTERM"
    ! sanitizer_report || fail "$2, $1: sanitizer report"
    expect_quiet "$2, $1"
    echo "plays     $2, $1: running after 5 s of the show, its picture drawn"
}

# ---- The table: expectation | damage | file | reason, for a refusal ----
damaged_png="damaged PNG data"
damaged_jpeg="damaged JPEG data"
not_image="not a PNG or JPEG image"
not_vorbis="not an Ogg Vorbis stream"
cases=(
    "refused|missing|chicken-surplus.ogg|missing"
    "refused|empty|chicken-surplus.ogg|$not_vorbis"
    "refused|cut10|chicken-surplus.ogg|cut short"
    "refused|cut50|chicken-surplus.ogg|cut short"
    "refused|cut90|chicken-surplus.ogg|cut short"
    "refused|header|chicken-surplus.ogg|$not_vorbis"
    "refused|directory|chicken-surplus.ogg|not a regular file (a folder)"
    "refused|fifo|chicken-surplus.ogg|not a regular file (a FIFO)"
    "refused|text|chicken-surplus.ogg|$not_vorbis"
    "refused|data:txr1.jpg|chicken-surplus.ogg|$not_vorbis"
    "refused|made:opus.ogg|chicken-surplus.ogg|$not_vorbis"
    "refused|made:flac.ogg|chicken-surplus.ogg|$not_vorbis"
    "refused|made:music.wav|chicken-surplus.ogg|$not_vorbis"
    "refused|made:last-pages-cut.ogg|chicken-surplus.ogg|cut short"
    "plays|made:mono-22050.ogg|chicken-surplus.ogg"
    "plays|made:six-channels.ogg|chicken-surplus.ogg"
)
for file in txr1.jpg txr3.jpg santa4.png; do
    damaged=$damaged_jpeg
    [[ $file == *.png ]] && damaged=$damaged_png
    cases+=(
        "refused|missing|$file|missing"
        "refused|empty|$file|empty"
        "refused|cut10|$file|cut short"
        "refused|cut50|$file|cut short"
        "refused|cut90|$file|cut short"
        "refused|header|$file|$damaged"
        "refused|directory|$file|not a regular file (a folder)"
        "refused|fifo|$file|not a regular file (a FIFO)"
        "refused|text|$file|$not_image"
    )
done
cases+=(
    "refused|device|txr1.jpg|not a regular file (a device)"
    "refused|made:huge.png|santa4.png|too large"
    "refused|made:wide.png|santa4.png|too large for this GL (40000 x 1 pixels; it allows at most"
    "refused|made:empty-size.png|santa4.png|$damaged_png"
    "refused|made:huge.jpg|txr1.jpg|too large"
    "refused|made:empty-size.jpg|txr3.jpg|$damaged_jpeg"
    "plays|made:deep16.png|santa4.png"
    "plays|made:palette.png|santa4.png"
    "plays|made:grey.png|santa4.png"
    "plays|made:progressive.jpg|txr1.jpg"
    "plays|made:one-pixel.jpg|txr3.jpg"
    "plays|made:not-power-of-two.jpg|txr1.jpg"
    "plays|made:png-content.png|txr3.jpg"
)

for row in "${cases[@]}"; do
    IFS='|' read -r expect kind file reason <<<"$row"
    rm -rf "$show" && mkdir -p "$show/data" && cp "$data"/* "$show/data/"
    damage "$kind" "$file"
    case $expect in
    refused) refused "$kind" "$file" "$reason" ;;
    plays) plays "$kind" "$file" ;;
    esac
done
echo "${#cases[@]} cases"
