#!/usr/bin/env bash
# Start-up of a headless match: wall time from starting the process to its exit after one
# frame of the match scene (`cantoss --headless --scene match --frames 1`): loading the
# program and its libraries, opening the stored settings, loading the scene, stepping the
# first frame, and shutting down again. The time to the first frame is below this figure;
# the budget is 50 ms. The median of many runs, each in the same data folder (a normal
# start; the first run, which creates the settings file, is not counted). For scale, the
# same for `cantoss --help`: the program and its libraries alone.
#
#   bench/match_startup.sh [BUILD_DIR] [RUNS]      (default: build/release 31)
set -euo pipefail

build="${1:-build/release}"
runs="${2:-31}"
exe="$build/src/app/cantoss"
[[ -x "$exe" ]] || { echo "missing $exe: build the target cantoss" >&2; exit 2; }

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# Median wall milliseconds of $runs runs of the arguments given.
median_ms() {
  local times=() start end
  "$exe" "$@" > /dev/null 2> "$tmp/err.txt" || { cat "$tmp/err.txt" >&2; exit 1; }  # warm-up
  for ((r = 0; r < runs; ++r)); do
    start="$EPOCHREALTIME"
    "$exe" "$@" > /dev/null 2>&1
    end="$EPOCHREALTIME"
    times+=("$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", (e - s) * 1000 }')")
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ v[NR] = $1 } END { printf "%.1f", v[int((NR + 1) / 2)] }'
}

program="$(median_ms --help)"
match="$(median_ms --headless --scene match --frames 1 --data-dir "$tmp/data")"
echo "process start to exit, median of $runs runs:"
echo "  cantoss --help (program and libraries only):         $program ms"
echo "  cantoss --headless --scene match --frames 1:         $match ms (budget 50)"
