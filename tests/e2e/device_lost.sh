# A sound device lost mid-show: SDL's disk driver stands for the device, and a file-size limit
# makes its writes fail about two seconds in, so SDL reports the device removed. The show logs
# one INFO line, goes on in real time (the picture keeps changing), and ends on Escape with 0.
# (device_lost_end.sh lets such a show run to its end.)
source "$(dirname "$0")/common.bash"
start_losing_device --windowed
window=$(wait_window "P e l l u m" 30 --pid)
wait_device_lost 30

# The picture keeps changing: stills are taken until one differs from the first in more than
# 1000 pixels, which a standing show never reaches, however slowly the machine draws.
import -window "$window" "$workdir/a.png"
deadline=$((SECONDS + 30))
while :; do
    import -window "$window" "$workdir/b.png"
    differing=$(compare -metric AE "$workdir/a.png" "$workdir/b.png" null: 2>&1 || true)
    [[ "$differing" =~ ^[0-9]+$ ]] || fail "cannot compare stills ($differing)"
    ((differing > 1000)) && break
    ((SECONDS < deadline)) || fail "the show stands still after the device was lost ($differing pixels changed in 30 s)"
    kill -0 "$pid" 2>/dev/null || fail "exited after losing the device"
    sleep 0.2
done

press_escape "$window" 30
[[ $status -eq 0 ]] || fail "exit code $status after Escape"
# The one line of our own, the INFO line, whole.
[[ "$(our_lines)" =~ ^"INFO Sound device lost at "[0-9]+\.[0-9]{3}" s; the show goes on in real time without music"$ ]] ||
    fail "lines of our own: '$(our_lines)', expected the one INFO line"
echo "device lost: $(our_lines); then $differing pixels changed; exit 0"
