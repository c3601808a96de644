#!/usr/bin/env bash
# CPU instructions per frame of the match scene, headless, played by the autoplay bot,
# against the raw-Bullet can loop of physics3d_bullet_baseline.cpp (one can, a table, the
# tape and revive triggers, the same stop test; no engine), and their ratio. The targets: a
# throw frame at most 100,000 instructions (1.7 times the raw-Bullet loop), a frame of the
# rest of a turn at most 20,000.
#
# bench_match_frame --session plays a warm-up match, then measured matches; the frames of
# each throw (release, roll, rest, the wait until the can is put back: the kind of frames
# the baseline loop plays) are stepped inside MeasuredThrowFrame, the rest of each turn
# (cameras, characters walking to their markers, the aim, the opponent's delay) inside
# MeasuredTurnFrame. callgrind counts one of them per run (--toggle-collect), exactly and
# repeatably; the bot's own work between frames is not counted.
#
#   bench/match_instructions.sh [BUILD_DIR]      (default: build/release)
set -euo pipefail

build="${1:-build/release}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
source "$(dirname "$0")/callgrind.sh"
require_benchmarks bench_match_frame bench_physics3d_bullet_baseline
match="$build/bench/bench_match_frame"
base="$build/bench/bench_physics3d_bullet_baseline"

throw_ir="$(collect "$match" MeasuredThrowFrame throw)"
turn_ir="$(collect "$match" MeasuredTurnFrame turn)"
base_ir="$(collect "$base" MeasuredRound baseline)"
throw_frames="$(field "$tmp/throw.txt" throw_frames)"
turn_frames="$(field "$tmp/throw.txt" turn_frames)"
base_frames="$(field "$tmp/baseline.txt" frames)"

echo "match scene:  $(head -1 "$tmp/throw.txt")"
echo "bullet loop:  $(cat "$tmp/baseline.txt")"
awk -v ti="$throw_ir" -v tf="$throw_frames" -v ui="$turn_ir" -v uf="$turn_frames" -v bi="$base_ir" -v bf="$base_frames" 'BEGIN {
  t = ti / tf; u = ui / uf; b = bi / bf; all = (ti + ui) / (tf + uf);
  printf "callgrind instructions per frame:\n"
  printf "  match, throw frames (release to the can put back): %9.0f  (target 100000)\n", t
  printf "  match, rest of the turns:                          %9.0f  (target 20000)\n", u
  printf "  match, all turn frames:                            %9.0f\n", all
  printf "  bullet loop:                                       %9.0f\n", b
  printf "ratio, throw frames to the bullet loop: %.2f (target 1.7)\n", t / b
  printf "ratio, all turn frames to the bullet loop: %.2f\n", all / b
}'
