#!/usr/bin/env bash
# Runs each fuzzer for SECONDS, niced, one job each and as many side by side as there are cores,
# and prints its executions and coverage.
# The corpus grows under out/fuzz-corpus/ (or a scratch folder with --fresh), seeded by fuzz/make-seeds.sh; inputs that crash
# go to out/fuzz-crashes/<harness>/, the full logs to out/fuzz-logs/. Both are outside git.
# Usage: fuzz/run.sh BUILD SECONDS [--fresh] [--keep-going] [harness...]   (from any folder; out/ is
# the project folder's)
# --keep-going: a campaign in libFuzzer's fork mode (one job), which records each crash and goes
# on, rather than stopping at the first. Exit code 1 when any harness found a crash, leak or timeout.
set -euo pipefail
build=$(readlink -f "$1")
seconds=$2
shift 2
fresh=0
mode=()
while [[ "${1:-}" == --* ]]; do
    case $1 in
    --fresh) fresh=1 ;;
    --keep-going) mode=(-fork=1 -ignore_crashes=1 -ignore_ooms=1 -ignore_timeouts=1) ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
    esac
    shift
done
harnesses=("$@")
cd "$(dirname "$(readlink -f "$0")")/.."
[[ ${#harnesses[@]} -gt 0 ]] || harnesses=(image music options greeting)

declare -A max_len=([image]=16384 [music]=32768 [options]=256 [greeting]=4096)
out=out
mkdir -p "$out/fuzz-logs"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# Crash inputs newer than this are this run's.
touch "$scratch/started"
seeds="$scratch/seeds"
fuzz/make-seeds.sh "$seeds" >/dev/null 2>&1 || fuzz/make-seeds.sh "$seeds"

# run_harness NAME: one campaign; its summary line (and what went wrong) into $scratch/NAME.report,
# and "failed" into $scratch/NAME.failed when it found something.
run_harness() {
    local harness=$1 corpus crashes log status status_line executions cov ft corp found
    corpus="$out/fuzz-corpus/$harness"
    ((fresh)) && corpus="$scratch/$harness"
    crashes="$out/fuzz-crashes/$harness"
    log="$out/fuzz-logs/$harness.log"
    mkdir -p "$corpus" "$crashes"
    set +e
    ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=64 UBSAN_OPTIONS=print_stacktrace=1 \
      nice -n 10 "$build/${harness}_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 -malloc_limit_mb=512 \
        -max_len="${max_len[$harness]}" -dict="fuzz/$harness.dict" -artifact_prefix="$crashes/" \
        -print_final_stats=1 "${mode[@]}" "$corpus" "$seeds/$harness" >"$log" 2>&1
    status=$?
    set -e
    status_line=$(grep -E '^#[0-9]+(:|[[:space:]]+(DONE|pulse|NEW|REDUCE|INITED))' "$log" | tail -n 1 || true)
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    [[ -n "$executions" ]] || executions=$(sed -n 's/^#\([0-9]*\).*/\1/p' <<<"$status_line")
    cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$status_line")
    ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$status_line")
    corp=$(sed -n 's/.* corp: \([0-9][0-9a-zA-Z/]*\).*/\1/p' <<<"$status_line")
    found=$(find "$crashes" -type f -newer "$scratch/started" | wc -l)
    {
        echo "fuzz $harness: ${executions:-?} executions in ${seconds} s, cov ${cov:-?}, ft ${ft:-?}, corpus ${corp:-?}, new crash inputs ${found}"
        if [[ $status -ne 0 || $found -gt 0 ]]; then
            grep -E 'ERROR|SUMMARY|Test unit written' "$log" | head -n 5 | sed 's/^/  /'
            echo "  full log: $log"
            touch "$scratch/$harness.failed"
        fi
    } >"$scratch/$harness.report"
}

cores=$(nproc)
for harness in "${harnesses[@]}"; do
    (($(jobs -rp | wc -l) < cores)) || wait -n || true
    run_harness "$harness" &
done
wait
failed=0
for harness in "${harnesses[@]}"; do
    cat "$scratch/$harness.report"
    [[ ! -e "$scratch/$harness.failed" ]] || failed=1
done
exit $failed
