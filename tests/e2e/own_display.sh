# Runs a command on an X display of its own, so end-to-end scripts can run side by side: none
# sees another's windows or screen mode. SCREEN is an Xvfb screen (e.g. 1280x1024x24), or
# "switchable": Xorg's dummy driver at 1280 x 1024 with a 1024 x 768 mode to switch to.
# Usage: own_display.sh SCREEN COMMAND [ARGS...]
set -euo pipefail
screen=$1
shift
scratch=$(mktemp -d)
# The server picks a free display itself and writes its number once it accepts clients; picking
# the number here instead would race with the other scripts starting at the same moment.
if [[ $screen == switchable ]]; then
    mkdir "$scratch/conf.d"
    Xorg -noreset -nolisten tcp -displayfd 3 -config "$(dirname "$(readlink -f "$0")")/switchable_display.conf" \
        -configdir "$scratch/conf.d" -logfile "$scratch/xorg.log" 3>"$scratch/number" >/dev/null 2>&1 &
else
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$scratch/number" 2>/dev/null &
fi
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$scratch"' EXIT
deadline=$((SECONDS + 30))
until [[ -s "$scratch/number" ]]; do
    kill -0 "$server" 2>/dev/null || { echo "FAIL: the X server did not start" >&2; exit 1; }
    ((SECONDS < deadline)) || { echo "FAIL: the X server gave no display after 30 s" >&2; exit 1; }
    sleep 0.05
done
DISPLAY=:$(head -n 1 "$scratch/number")
export DISPLAY
# Xauthority of the outer display does not apply here; this server has no access control.
unset XAUTHORITY
"$@"
