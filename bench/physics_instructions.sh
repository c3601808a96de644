#!/usr/bin/env bash
# CPU instructions per frame of the can scene on our engine against the same work written
# straight on Bullet, and their ratio (the budget is 1.25). Each benchmark plays a warm-up
# round of 20 throws, then a measured round; only the measured round (MeasuredRound) is
# counted. callgrind counts are exact and repeatable; perf stat is tried as well and its
# figure (whole process, start-up included) is shown where the machine has the counter.
#
#   bench/physics_instructions.sh [BUILD_DIR]      (default: build/release)
set -euo pipefail

build="${1:-build/release}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
source "$(dirname "$0")/callgrind.sh"
require_benchmarks bench_physics3d_can_scene bench_physics3d_bullet_baseline
ours="$build/bench/bench_physics3d_can_scene"
base="$build/bench/bench_physics3d_bullet_baseline"

# Prints "<instructions> <frames>" for one benchmark.
measure() {
  local ir
  ir="$(collect "$1" MeasuredRound "$2")"
  echo "$ir $(field "$tmp/$2.txt" frames)"
}

read -r ours_ir ours_frames < <(measure "$ours" ours)
read -r base_ir base_frames < <(measure "$base" baseline)
echo "our engine:   $(cat "$tmp/ours.txt")"
echo "bullet loop:  $(cat "$tmp/baseline.txt")"
awk -v oi="$ours_ir" -v of="$ours_frames" -v bi="$base_ir" -v bf="$base_frames" 'BEGIN {
  o = oi / of; b = bi / bf;
  printf "callgrind instructions per frame: ours %.0f, bullet loop %.0f, ratio %.3f (budget 1.25)\n", o, b, o / b
}'

if perf stat -x, -e instructions:u true > /dev/null 2> "$tmp/perf.txt" && ! grep -q "not supported" "$tmp/perf.txt"; then
  for pair in "ours:$ours:$ours_frames" "baseline:$base:$base_frames"; do
    IFS=: read -r name exe frames <<< "$pair"
    perf stat -x, -e instructions:u "$exe" --session 2> "$tmp/$name.perf" > /dev/null
    awk -F, -v n="$name" -v f="$frames" '/instructions/ { printf "perf stat, whole process (%s): %s instructions, %d frames\n", n, $1, f }' "$tmp/$name.perf"
  done
else
  echo "perf stat: no instruction counter on this machine; callgrind figures only"
fi
