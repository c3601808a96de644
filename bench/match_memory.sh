#!/usr/bin/env bash
# Peak memory of a headless autoplay run of three matches: the maximum resident set size
# (GNU time's %M, the kernel's high-water mark of the process; the budget is 15 MB), the
# largest of a few runs. Then where the resident pages of a running match are, from
# /proc/PID/smaps of a longer run sampled mid-match: the heap, other anonymous memory,
# our libraries, the system's libraries (the largest named).
#
#   bench/match_memory.sh [BUILD_DIR] [RUNS]      (default: build/release 3)
set -euo pipefail

build="${1:-build/release}"
runs="${2:-3}"
exe="$build/src/app/cantoss"
[[ -x "$exe" ]] || { echo "missing $exe: build the target cantoss" >&2; exit 2; }
[[ -x /usr/bin/time ]] || { echo "GNU time (/usr/bin/time, Debian package time) is not installed" >&2; exit 2; }

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

peak=0
for ((r = 1; r <= runs; ++r)); do
  /usr/bin/time -f "%M" -o "$tmp/rss.txt" "$exe" --headless --autoplay --matches 3 --seed 1 --data-dir "$tmp/data$r" \
    > /dev/null 2> "$tmp/err.txt" || { cat "$tmp/err.txt" >&2; exit 1; }
  kb="$(tail -n 1 "$tmp/rss.txt")"
  echo "run $r: max RSS $kb KB"
  ((kb > peak)) && peak="$kb"
done
awk -v k="$peak" 'BEGIN { printf "headless autoplay of 3 matches: max RSS %.1f MB (budget 15)\n", k / 1024 }'

# The breakdown: a run long enough to be sampled while a match plays.
"$exe" --headless --autoplay --matches 30 --seed 1 --data-dir "$tmp/long" > /dev/null 2>&1 &
pid=$!
sleep 0.5
if cat "/proc/$pid/smaps" > "$tmp/smaps.txt" 2> /dev/null; then
  awk -v libs="$tmp/libs.txt" '
    /^[0-9a-f]+-[0-9a-f]+ / { name = (NF >= 6) ? $6 : "[anon]"; next }
    /^Rss:/ {
      kb = $2
      if (name == "[heap]") heap += kb
      else if (name == "[stack]") stack += kb
      else if (name ~ /^\//) { if (name ~ /cantoss/) ours += kb; else { sys += kb; lib[name] += kb } }
      else anon += kb
      total += kb
    }
    END {
      printf "resident mid-match: %.1f MB\n", total / 1024
      printf "  heap (malloc)               %6.1f MB\n", heap / 1024
      printf "  other anonymous memory      %6.1f MB\n", anon / 1024
      printf "  stack                       %6.1f MB\n", stack / 1024
      printf "  our libraries and program   %6.1f MB\n", ours / 1024
      printf "  system libraries            %6.1f MB, the largest:\n", sys / 1024
      for (l in lib) { m = l; sub(/.*\//, "", m); printf "%d %s\n", lib[l], m > libs }
    }' "$tmp/smaps.txt"
  sort -rn "$tmp/libs.txt" | head -n 8 | awk '{ printf "      %-32s %5.1f MB\n", $2, $1 / 1024 }'
else
  echo "(the sampled run ended before its memory could be read)"
fi
wait "$pid" || true
