# Sourced by every benchmark script with the script's own arguments, which are the same for
# all of them: [LINES], the size of the benchmark document (default 1000000 lines, about
# 51 MB). Builds everything once per run and sets root, build, work, lines and doc (the
# document, generated on first use), runs and qt; defines bench_time, the one timer, and
# bench_pair.
set -euo pipefail
if (($# > 1)) || ! [[ "${1:-1000000}" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: bash $0 [LINES]   (a line count; default 1000000)" >&2
  exit 2
fi
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUILLORY_BUILD_DIR:-$root/build}"
lines="${1:-1000000}"
work="${BENCH_DIR:-/tmp/quillory-bench}"
runs="${BENCH_RUNS:-5}"
qt="$build/quillory-text"
mkdir -p "$work"
# A script run by another (run.sh runs bench/pairs.d/*.sh) finds everything built already.
if [ -z "${BENCH_BUILT:-}" ]; then
  bash "$root/scripts/build.sh" >/dev/null
  export BENCH_BUILT=1
fi
# bench_doc N: the path of the benchmark document of N lines, generated on first use.
bench_doc() {
  local d="$work/doc-$1.txt"
  [ -s "$d" ] || "$build/bench/make_bench_doc" "$1" 20261216 > "$d"
  echo "$d"
}
doc=$(bench_doc "$lines")
# The standard tools work under one locale in every script; a pair that needs another names it.
export LC_ALL=C.UTF-8

# The peak memory in KB of one run of a shell command.
peak_kb() { { /usr/bin/time -f '%M' bash -c "$1" ; } 2>&1 >/dev/null | tail -1; }

# bench_time COMMAND: the timer every script uses. Prints the median wall time in seconds of
# the shell command over $runs runs after one warm-up (hyperfine).
bench_time() {
  local json="$work/time-$$.json"
  hyperfine --style none --warmup 1 --runs "$runs" --export-json "$json" "$1" >/dev/null
  python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["results"][0]["median"])' "$json"
  rm -f "$json"
}

# bench_pair NAME OURS TOOL: times the two shell commands in the same run with bench_time and
# prints NAME, the medians in seconds, their ratio (ours / tool) and the peak memory of each.
# The column heads come before the first row of a run, also when the rows come from several
# scripts.
bench_pair() {
  local name="$1" ours="$2" tool="$3"
  if [ -z "${BENCH_HEADS_SHOWN:-}" ]; then
    echo "document: $doc ($(stat -c %s "$doc") bytes, $lines lines), $runs runs each"
    printf '%-26s %10s %10s %8s %12s %12s\n' command ours_s tool_s ratio peak_MB tool_peak_MB
    export BENCH_HEADS_SHOWN=1
  fi
  local ours_s tool_s
  ours_s=$(bench_time "$ours")
  tool_s=$(bench_time "$tool")
  awk -v n="$name" -v o="$ours_s" -v t="$tool_s" -v po="$(peak_kb "$ours")" -v pt="$(peak_kb "$tool")" \
    'BEGIN { printf "%-26s %10.3f %10.3f %8.2f %12.1f %12.1f\n", n, o, t, o / t, po / 1024, pt / 1024 }'
}
