#!/usr/bin/env bash
# Soak of whole matches: the autoplay bot plays MATCHES headless matches over as many seeds,
# in runs of RUN matches (one process and one fresh data folder each, so the levels climb
# as a player's do), JOBS runs side by side. Prints the outcomes, the score rates, the time
# per match and every error with the command that replays it; exits 1 on any error (a
# non-zero exit, an "error" outcome, a missing or short report, a line on stderr).
#
#   bench/soak.sh BUILD_DIR [MATCHES] [JOBS]      (default: 1000 matches, 4 jobs)
#   SOAK_SEED=S  the first seed (default 1)        SOAK_RUN=N  matches per run (default 25)
#   SOAK_KEEP=DIR  keep every run's output, report and stderr in DIR
#   SOAK_TIMEOUT=S  seconds a run may take before it is killed and counted (default 900)
set -euo pipefail

build="${1:?usage: bench/soak.sh BUILD_DIR [MATCHES] [JOBS]}"
matches="${2:-1000}"
jobs="${3:-4}"
first="${SOAK_SEED:-1}"
run="${SOAK_RUN:-25}"
limit="${SOAK_TIMEOUT:-900}"
exe="$build/src/app/cantoss"
[[ -x "$exe" ]] || { echo "soak: missing $exe: build the target cantoss" >&2; exit 2; }
for n in "$matches" "$jobs" "$first" "$run" "$limit"; do
  [[ "$n" =~ ^[0-9]+$ ]] || { echo "soak: '$n' is not a whole number" >&2; exit 2; }
done
(( matches > 0 && jobs > 0 && run > 0 )) || { echo "soak: MATCHES, JOBS and SOAK_RUN must be above 0" >&2; exit 2; }

if [[ -n "${SOAK_KEEP:-}" ]]; then
  work="$SOAK_KEEP"
  mkdir -p "$work"
else
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
fi
exe="$(cd "$(dirname "$exe")" && pwd)/$(basename "$exe")"

# One line per run: its first seed and its match count.
runs="$work/runs.txt"
: > "$runs"
for ((s = first, left = matches; left > 0; s += run, left -= run)); do
  echo "$s $(( left < run ? left : run ))" >> "$runs"
done

play_one() {  # SEED COUNT: one run; its files are named after its first seed
  local seed="$1" count="$2" data
  data="$(mktemp -d)"
  local code=0
  timeout -k 10 "$limit" "$exe" --headless --autoplay --matches "$count" --seed "$seed" --report "$work/$seed.json" --data-dir "$data" \
    > "$work/$seed.out" 2> "$work/$seed.err" || code=$?
  echo "$code" > "$work/$seed.code"
  rm -rf "$data"
}
export -f play_one
export exe work limit

echo "soak: $matches matches from seed $first, runs of $run, $jobs jobs, $exe"
start=$(date +%s.%N)
xargs -P "$jobs" -L 1 bash -c 'play_one "$0" "$1"' < "$runs"
wall=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }')

# Every error goes to errors.txt with the command that replays it; the summary reads the
# reports' match lines ({"seed": ..., "outcome": ..., ...}, one a line).
errors="$work/errors.txt"
: > "$errors"
while read -r seed count; do
  replay="$exe --headless --autoplay --seed $seed --matches $count --data-dir \$(mktemp -d)"
  code="$(cat "$work/$seed.code" 2>/dev/null || echo missing)"
  if [[ "$code" == 124 || "$code" == 137 ]]; then
    echo "run from seed $seed: killed after $limit s; replay: $replay" >> "$errors"
  elif [[ "$code" != 0 ]]; then
    echo "run from seed $seed: exit $code; replay: $replay" >> "$errors"
  fi
  if [[ -s "$work/$seed.err" ]]; then
    sed "s|^|run from seed $seed: stderr: |" "$work/$seed.err" >> "$errors"
  fi
  got=0
  [[ -f "$work/$seed.json" ]] && got=$(grep -c '^ *{"seed": ' "$work/$seed.json" || true)
  if (( got != count )); then
    echo "run from seed $seed: the report holds $got of $count matches; replay: $replay" >> "$errors"
  fi
  if [[ -f "$work/$seed.json" ]]; then
    # A match k of a run needs the k - 1 before it (they set its level): replay the run up to it.
    awk -v first="$seed" -v exe="$exe" '
      /"outcome": "error"/ {
        match($0, /"seed": [0-9]+/); s = substr($0, RSTART + 8, RLENGTH - 8)
        e = $0; sub(/.*"error": "/, "", e); sub(/", "playerWealth".*/, "", e)
        printf "match seed %s (match %d of the run from seed %s): %s; replay: %s --headless --autoplay --seed %s --matches %d --data-dir $(mktemp -d)\n", s, s - first + 1, first, e, exe, first, s - first + 1
      }' "$work/$seed.json" >> "$errors"
  fi
done < "$runs"

cat "$work"/*.json 2>/dev/null | awk -v wall="$wall" -v jobs="$jobs" -v asked="$matches" '
  function field(name,   v) {
    if (!match($0, "\"" name "\": -?[0-9]+")) return 0
    v = substr($0, RSTART, RLENGTH); sub(/.*: /, "", v); return v + 0
  }
  function list(name,   v, n, parts, i, sum) {
    if (!match($0, "\"" name "\": \\[[^]]*\\]")) { count_ = 0; return 0 }
    v = substr($0, RSTART, RLENGTH); sub(/.*\[/, "", v); sub(/\].*/, "", v)
    n = split(v, parts, ", "); sum = 0; count_ = 0
    for (i = 1; i <= n; ++i) if (parts[i] != "") { sum += parts[i]; ++count_ }
    return sum
  }
  /^ *\{"seed": / {
    ++n
    match($0, /"outcome": "[a-z]+"/); o = substr($0, RSTART + 12, RLENGTH - 13); ++outcome[o]
    p = field("playerWealth"); r = field("enemyWealth")
    if (p > 0) ++pScored; if (r > 0) ++rScored
    pSum += p; rSum += r
    placed += list("placed"); placedCount += count_
    pWon += list("wonByPlayer"); pWonCount += count_
    rWon += list("wonByEnemy"); rWonCount += count_
    f = field("frames"); frames += f; if (f > maxFrames) maxFrames = f
    lv = field("level"); if (lv > maxLevel) maxLevel = lv
  }
  END {
    if (n == 0) { printf "soak: no match was reported (%s s)\n", wall; exit }
    printf "soak: %d of %d matches: %d won, %d lost, %d tied, %d errors (levels 0 to %d)\n", n, asked,
      outcome["won"], outcome["lost"], outcome["tied"], outcome["error"], maxLevel
    printf "soak: the player scored in %.1f%% of matches (mean $%.1f), the rival in %.1f%% (mean $%.1f)\n",
      100 * pScored / n, pSum / n, 100 * rScored / n, rSum / n
    if (placedCount > 0)
      printf "soak: of %d prizes placed ($%d), the player won %.1f%% (%.1f%% of the value), the rival %.1f%% (%.1f%%)\n",
        placedCount, placed, 100 * pWonCount / placedCount, 100 * pWon / (placed > 0 ? placed : 1),
        100 * rWonCount / placedCount, 100 * rWon / (placed > 0 ? placed : 1)
    printf "soak: %s s wall with %d jobs: %.1f ms per match (%.1f ms of one job); a match lasts %.1f s of game time on average, %.1f s at most\n",
      wall, jobs, 1000 * wall / n, 1000 * wall * jobs / n, frames / n / 60, maxFrames / 60
  }'

if [[ -s "$errors" ]]; then
  echo "soak: errors ($(wc -l < "$errors") lines):"
  cat "$errors"
  exit 1
fi
echo "soak: no errors"
