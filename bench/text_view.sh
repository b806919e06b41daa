#!/usr/bin/env bash
# The text view on the benchmark document (offscreen) against `quillory-text reverse-lines`
# on the same file, in the same run.
# Usage: bash bench/text_view.sh [LINES]   (default 1000000)
set -euo pipefail
source "$(dirname "$0")/common.sh"
start=$(date +%s%N)
"$build/quillory-text" reverse-lines < "$doc" > /dev/null
cli_ms=$(( ($(date +%s%N) - start) / 1000000 ))
echo "quillory-text reverse-lines < FILE > /dev/null   $cli_ms ms"
out=$(QT_QPA_PLATFORM=offscreen "$build/bench/bench_text_view" "$doc")
echo "$out"
paint=$(echo "$out" | awk '/first painted screen/ {print $(NF-1)}')
awk -v p="$paint" -v c="$cli_ms" 'BEGIN { printf "first paint / reverse-lines                    %.2fx\n", p / c }'
