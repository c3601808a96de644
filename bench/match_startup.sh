#!/usr/bin/env bash
# Start-up of a headless match: wall time from starting the process to its exit after one
# frame of the match scene (`cantoss --headless --scene match --frames 1`): loading the
# program and its libraries, opening the stored settings, loading the scene, stepping the
# first frame, and shutting down again. The time to the first frame is below this figure;
# the budget is 25 ms and 35 M instructions. The median of many runs, each in the same data
# folder (a normal start; the first run, which creates the settings file, is not counted).
# The folder is made in the temporary folder, on this machine's disk unless TMPDIR says
# otherwise: the flush of the settings backup that each start takes is part of the figure.
# For scale, in the same run: `cantoss --help` (the program and its libraries alone) and
# the raw-Bullet benchmark process started and ended (`bench_physics3d_bullet_baseline
# --benchmark_list_tests=true`: a small program over Bullet and the C++ runtime), the floor
# that this machine's process start-up puts under any figure.
#
# Instructions are counted with callgrind (valgrind; perf's counters are not available in
# every container), one run each: the whole process, dynamic loader included.
#
#   bench/match_startup.sh [BUILD_DIR] [RUNS]      (default: build/release 31)
set -euo pipefail

build="${1:-build/release}"
runs="${2:-31}"
exe="$build/src/app/cantoss"
[[ -x "$exe" ]] || { echo "missing $exe: build the target cantoss" >&2; exit 2; }

bullet="$build/bench/bench_physics3d_bullet_baseline"

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# Median wall milliseconds of $runs runs of the program and arguments given.
median_ms() {
  local times=() start end
  "$@" > /dev/null 2> "$tmp/err.txt" || { cat "$tmp/err.txt" >&2; exit 1; }  # warm-up
  for ((r = 0; r < runs; ++r)); do
    start="$EPOCHREALTIME"
    "$@" > /dev/null 2>&1
    end="$EPOCHREALTIME"
    times+=("$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", (e - s) * 1000 }')")
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ v[NR] = $1 } END { printf "%.1f", v[int((NR + 1) / 2)] }'
}

# Millions of instructions of one run of the program and arguments given, or "-".
instructions() {
  command -v valgrind > /dev/null || { echo "-"; return; }
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" > /dev/null 2> "$tmp/cg.txt" || { echo "-"; return; }
  awk '/Collected :/ { printf "%.1f", $NF / 1e6 }' "$tmp/cg.txt"
}

match_args=(--headless --scene match --frames 1 --data-dir "$tmp/data")
program="$(median_ms "$exe" --help)"
match="$(median_ms "$exe" "${match_args[@]}")"
raw="-"
[[ -x "$bullet" ]] && raw="$(median_ms "$bullet" --benchmark_list_tests=true)"
echo "process start to exit, median of $runs runs:"
echo "  cantoss --help (program and libraries only):         $program ms"
echo "  cantoss --headless --scene match --frames 1:         $match ms (budget 25)"
echo "  raw-Bullet process (bench_physics3d_bullet_baseline): $raw ms"
echo "instructions, one run (callgrind):"
echo "  cantoss --help:                                       $(instructions "$exe" --help) M"
echo "  cantoss --headless --scene match --frames 1:          $(instructions "$exe" "${match_args[@]}") M (budget 35)"
[[ -x "$bullet" ]] && echo "  raw-Bullet process:                                   $(instructions "$bullet" --benchmark_list_tests=true) M"
true
