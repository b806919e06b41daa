#!/usr/bin/env bash
# The text view on the benchmark document (offscreen) against `quillory-text reverse-lines`
# on the same file, in the same run.
# Usage: bash bench/text_view.sh [LINES]   (default 1000000)
source "$(dirname "$0")/common.sh"
cli_s=$(bench_time "$qt reverse-lines < $doc > /dev/null")
awk -v c="$cli_s" -v r="$runs" 'BEGIN { printf "quillory-text reverse-lines < FILE > /dev/null   %d ms (median of %d)\n", c * 1000, r }'
out=$(QT_QPA_PLATFORM=offscreen "$build/bench/bench_text_view" "$doc")
echo "$out"
paint=$(echo "$out" | awk '/first painted screen/ {print $(NF-1)}')
awk -v p="$paint" -v c="$cli_s" 'BEGIN { printf "first paint / reverse-lines                    %.2fx\n", p / (c * 1000) }'
