#!/usr/bin/env bash
# Line-by-line commands read standard input block by block. Goals, as figures in the table:
#   peak memory of the streamed run at most 64 MB whatever the size of the document;
#   wall time of the streamed run against the same command reading the whole input first
#   (QUILLORY_TEXT_BLOCK=0, the way before): at most 1.0;
#   and, for scale, against sed doing a similar job.
# A large document shows it best: bash bench/pairs.d/streaming.sh 10000000 (about 515 MB).
# Usage: bash bench/pairs.d/streaming.sh [LINES]   (bench/run.sh runs it too)
source "$(dirname "$0")/../common.sh"
whole="QUILLORY_TEXT_BLOCK=0 $qt"
bench_pair "trim-both streamed/whole" "$qt trim-both < $doc > $work/out-q.txt" "$whole trim-both < $doc > $work/out-t.txt"
bench_pair "uppercase streamed/whole" "$qt uppercase < $doc > $work/out-q.txt" "$whole uppercase < $doc > $work/out-t.txt"
bench_pair "filter-wanted-text s/w" "$qt filter-wanted-text the < $doc > $work/out-q.txt" \
  "$whole filter-wanted-text the < $doc > $work/out-t.txt"
# From a pipe: the input without a byte-order mark waits in a scratch file from its first
# byte above 0x7F until its end decides between UTF-8 and ANSI.
bench_pair "pipe trim+upper s/w" "cat $doc | $qt trim-both + uppercase > $work/out-q.txt" \
  "cat $doc | $whole trim-both + uppercase > $work/out-t.txt"
bench_pair "trim-both/sed" "$qt trim-both < $doc > $work/out-q.txt" \
  "sed -e 's/^[[:space:]]*//' -e 's/[[:space:]]*\$//' < $doc > $work/out-t.txt"
cmp -s "$work/out-q.txt" <(QUILLORY_TEXT_BLOCK=0 "$qt" trim-both < "$doc") && echo "trim-both: streamed and whole give the same bytes" \
  || echo "trim-both: streamed and whole DIFFER"
