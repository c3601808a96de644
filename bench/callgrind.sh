# Shared by the instruction-count scripts (source it; it runs nothing itself).
#
#   require_benchmarks TARGET...   each $build/bench/TARGET must be built (exit 2 if not)
#   collect EXE FUNCTION NAME      runs "EXE --session" under callgrind, counting only what
#                                  runs inside FUNCTION; prints the instructions, keeps
#                                  the run's stdout in $tmp/NAME.txt
#   field FILE WORD                the number after WORD in FILE
# The caller sets $build and $tmp (a scratch folder it removes).

require_benchmarks() {
  local target
  for target in "$@"; do
    if [[ ! -x "$build/bench/$target" ]]; then
      echo "missing $build/bench/$target: build the targets $*" >&2
      exit 2
    fi
  done
  command -v valgrind > /dev/null || { echo "valgrind is not installed (tools/deps installs it)" >&2; exit 2; }
}

collect() {
  local exe="$1" fn="$2" name="$3"
  valgrind --tool=callgrind --collect-atstart=no "--toggle-collect=*$fn*" \
    --callgrind-out-file="$tmp/$name.out" "$exe" --session > "$tmp/$name.txt" 2> "$tmp/$name.log" ||
    { cat "$tmp/$name.log" >&2; exit 1; }
  grep -E '^(summary|totals):' "$tmp/$name.out" | head -1 | awk '{print $2}'
}

field() { awk -v w="$2" '{for (i = 1; i < NF; ++i) if ($i == w) print $(i + 1)}' "$1" | head -1; }
