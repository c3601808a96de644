#!/usr/bin/env bash
# Frames per second of the headless autoplay run: the bot plays whole matches (a fresh
# match scene each) on the virtual clock as fast as the machine goes. The figure is the
# report's frames over its wallSeconds (scene loads included, process start-up not), the
# median of several runs of the same seeded matches.
#
#   bench/match_fps.sh [BUILD_DIR] [MATCHES] [RUNS]     (default: build/release 5 5)
set -euo pipefail

build="${1:-build/release}"
matches="${2:-5}"
runs="${3:-5}"
exe="$build/src/app/cantoss"
[[ -x "$exe" ]] || { echo "missing $exe: build the target cantoss" >&2; exit 2; }

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

results=()
for ((r = 1; r <= runs; ++r)); do
  # A fresh data folder each run: every run plays the same levels.
  data="$tmp/data$r"
  "$exe" --headless --autoplay --matches "$matches" --seed 1 --report "$tmp/report.json" --data-dir "$data" \
    > "$tmp/out.txt" 2> "$tmp/err.txt" || { cat "$tmp/err.txt" >&2; exit 1; }
  # The report ends with "frames": N, "wallSeconds": S}.
  line="$(tail -n 1 "$tmp/report.json")"
  frames="$(sed -E 's/.*"frames": ([0-9]+).*/\1/' <<< "$line")"
  wall="$(sed -E 's/.*"wallSeconds": ([0-9.]+).*/\1/' <<< "$line")"
  fps="$(awk -v f="$frames" -v w="$wall" 'BEGIN { printf "%.0f", (w > 0) ? f / w : 0 }')"
  echo "run $r: $frames frames in $wall s: $fps frames per second"
  results+=("$fps")
done
median="$(printf '%s\n' "${results[@]}" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')"
echo "headless autoplay, $matches matches from seed 1: median $median frames per second over $runs runs"
