# Sourced by the benchmark scripts: builds everything and sets root, build, work and doc, the
# benchmark document of $1 lines (default 1000000), generated on first use.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUILLORY_BUILD_DIR:-$root/build}"
lines="${1:-1000000}"
work="${BENCH_DIR:-/tmp/quillory-bench}"
mkdir -p "$work"
bash "$root/scripts/build.sh" >/dev/null
doc="$work/doc-$lines.txt"
[ -s "$doc" ] || "$build/bench/make_bench_doc" "$lines" 20261216 > "$doc"
