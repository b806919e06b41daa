#!/usr/bin/env bash
# Times quillory-text commands against standard tools doing the same job on the same file, in
# the same run, and prints the ratio of median times and the peak memory of our command.
# The pairs below come first, then those of every bench/pairs.d/*.sh, run with the same LINES.
# Usage: bash bench/run.sh [LINES]   (default 1000000, about 51 MB)
source "$(dirname "$0")/common.sh"

bench_pair delete-same-lines "$qt delete-same-lines < $doc > $work/out-q.txt 2>/dev/null" \
  "mawk '!seen[\$0]++' $doc > $work/out-t.txt"
bench_pair delete-empty-lines "$qt delete-empty-lines < $doc > $work/out-q.txt 2>/dev/null" \
  "grep -v '^[[:space:]]*\$' $doc > $work/out-t.txt"
bench_pair trim-both "$qt trim-both < $doc > $work/out-q.txt" \
  "sed 's/^[[:space:]]*//;s/[[:space:]]*\$//' $doc > $work/out-t.txt"

for f in "$root"/bench/pairs.d/*.sh; do
  if [ -e "$f" ]; then bash "$f" "$lines"; fi
done
