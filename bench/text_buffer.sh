#!/usr/bin/env bash
# The document buffer on the benchmark documents of LINES (default 1,000,000) and ten times as
# many lines, then on a single line of 100 M units. The figures are timed inside the tool.
# Usage: bash bench/text_buffer.sh [LINES]
source "$(dirname "$0")/common.sh"
big=$((lines * 10))
bigdoc="$work/doc-$big.txt"
[ -s "$bigdoc" ] || "$build/bench/make_bench_doc" "$big" 20261216 > "$bigdoc"
for f in "$doc" "$bigdoc"; do
    "$build/bench/bench_text_buffer" "$f" "$build/quillory-text"
    echo
done
"$build/bench/bench_text_buffer" --long-line 100000000
