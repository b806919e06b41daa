#!/usr/bin/env bash
# The document buffer on the benchmark documents of LINES (default 1,000,000) and BIG_LINES
# (default 10,000,000) lines, then on a single line of 100 M units.
# Usage: bash bench/text_buffer.sh [LINES] [BIG_LINES]
set -euo pipefail
source "$(dirname "$0")/common.sh" "${1:-1000000}"
big="${2:-10000000}"
bigdoc="$work/doc-$big.txt"
[ -s "$bigdoc" ] || "$build/bench/make_bench_doc" "$big" 20261216 > "$bigdoc"
for f in "$doc" "$bigdoc"; do
    "$build/bench/bench_text_buffer" "$f" "$build/quillory-text"
    echo
done
"$build/bench/bench_text_buffer" --long-line 100000000
