# Runs a command on an X display of its own (Xvfb with the given screen, e.g. 1280x1024x24), so
# end-to-end scripts can run side by side: none sees another's windows or screen mode.
# Usage: own_display.sh SCREEN COMMAND [ARGS...]
set -euo pipefail
screen=$1
shift
# Xvfb picks a free display itself and writes its number once it accepts clients; picking the
# number here instead would race with the other scripts starting at the same moment.
number_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$number_file" 2>/dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -f "$number_file"' EXIT
deadline=$((SECONDS + 30))
until [[ -s "$number_file" ]]; do
    kill -0 "$xvfb" 2>/dev/null || { echo "FAIL: Xvfb did not start" >&2; exit 1; }
    ((SECONDS < deadline)) || { echo "FAIL: Xvfb gave no display after 30 s" >&2; exit 1; }
    sleep 0.05
done
DISPLAY=:$(head -n 1 "$number_file")
export DISPLAY
# Xauthority of the outer display does not apply here; this server has no access control.
unset XAUTHORITY
"$@"
