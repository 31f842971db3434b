#!/usr/bin/env bash
# A long headless run with the autopilot driving, on a fresh data folder, then
# three checks: the car was still driving at the end, the resident memory grew
# under 1% from the end of the warm-up to the end of the run, and nothing was
# logged at error level beyond the lines the game logs by design. Not a CI
# step: an hour of game time takes about a minute here.
#
#   scripts/soak.sh [GAME_SECONDS [SEED]]      (default: 3600 s, seed 3)
#
# The log and the memory samples stay in the folder it prints.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-3600}
seed=${2:-3}
exe=build/release/src/app/tarmaq
if [ ! -x "$exe" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target tarmaq
fi

out=$(mktemp -d -t tarmaq-soak-XXXXXX)
log=$out/game.log
rss=$out/rss.txt
start=$(date +%s)
TARMAQ_LOG=1 "$exe" --headless --autopilot --seed "$seed" --seconds "$seconds" --data-dir "$out/data" >"$log" 2>&1 &
pid=$!
# Resident memory in kB, every 20 ms of real time; headless frames are of
# fixed length, so the samples are evenly spread over the game time too.
while kill -0 "$pid" 2>/dev/null; do
  awk '/^VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null >>"$rss" || true
  sleep 0.02
done
status=0
wait "$pid" || status=$?
wall=$(($(date +%s) - start))

failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

[ "$status" -eq 0 ] || fail "the game exited with status $status"
# The run's clock: the game's own stands still while a dialog pauses the game.
grep -q "Ran ${seconds}.0 s, " "$log" || fail "the run did not last $seconds s"

# Driving: the autopilot reports where the car is every 10 s of game time.
# Over the last minute the car must have covered ground and got somewhere: a
# car rocking against a wall adds metres without going anywhere.
mapfile -t driven < <(sed -n 's/.*Autopilot: \([0-9]*\) m driven.*/\1/p' "$log")
reports=${#driven[@]}
last_minute=0
spread=0
if [ "$reports" -ge 7 ]; then
  last_minute=$((driven[reports - 1] - driven[reports - 7]))
  spread=$(sed -n 's/.*Autopilot: .* at (\(-*[0-9]*\), \(-*[0-9]*\)).*/\1 \2/p' "$log" | tail -7 |
    awk 'NR == 1 { x0 = x1 = $1; z0 = z1 = $2 }
         { if ($1 < x0) x0 = $1; if ($1 > x1) x1 = $1; if ($2 < z0) z0 = $2; if ($2 > z1) z1 = $2 }
         END { d = x1 - x0; if (z1 - z0 > d) d = z1 - z0; print d }')
fi
if [ "$last_minute" -lt 200 ] || [ "$spread" -lt 50 ]; then
  wrecked=$("$exe" save dump --data-dir "$out/data" | awk -F'\t' '$1 ~ /^vehicle_damage_/ && $3 == 0 { print $1 }')
  fail "in the last minute of game time the car covered $last_minute m and got $spread m across${wrecked:+ (wrecked: $wrecked = 0)}"
fi

# Memory: the warm-up is the first fifth of the run (scene loads, caches,
# traffic filling the city); after it the footprint must hold.
samples=$(wc -l <"$rss")
warm=$(sed -n "$((samples / 5 + 1)),$((samples * 3 / 10 + 1))p" "$rss" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
end=$(tail -n $((samples / 10 + 1)) "$rss" | sort -n | tail -1)
growth=$(awk -v w="$warm" -v e="$end" 'BEGIN { printf "%.2f", (e - w) * 100 / w }')
awk -v g="$growth" 'BEGIN { exit !(g < 1.0) }' || fail "resident memory grew ${growth}% after the warm-up"

# Errors: the lines the game logs at error level by design (the consent
# step's, the app-open ad's first request, the revenue reports) are counted
# apart; any other error line is a failure.
by_design='CMPString|CMP: START|App open ad is not ready yet\.|=> Adjust '
errors=$(grep -c '\[error\]' "$log" || true)
unexpected=$(grep '\[error\]' "$log" | grep -c -v -E "$by_design" || true)
[ "$unexpected" -eq 0 ] || fail "$unexpected unexpected error lines, e.g. $(grep '\[error\]' "$log" | grep -v -E "$by_design" | head -1)"

echo "game time:      ${seconds} s (seed $seed), ${wall} s real"
echo "driven:         ${driven[reports - 1]:-0} m in all; in the last minute ${last_minute} m, ${spread} m across"
echo "resident:       ${warm} kB after the warm-up, ${end} kB at most at the end (${growth}%), ${samples} samples"
echo "error lines:    ${errors} (${unexpected} unexpected)"
echo "log:            $log"
if [ "$failed" -ne 0 ]; then
  echo "soak: FAILED"
  exit 1
fi
echo "soak: passed"
