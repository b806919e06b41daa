#!/usr/bin/env bash
# The statistics of a document against counting its words with tr, sort and uniq.
# Usage: bash bench/pairs.d/analyze.sh [LINES]   (bench/run.sh runs it too)
source "$(dirname "$0")/../common.sh"
tool="tr -cs 'A-Za-z0-9' '\\n' < $doc | sort | uniq -c > $work/out-t.txt"
bench_pair analyze "$qt analyze < $doc > $work/out-q.txt" "$tool"
bench_pair analyze-csv "$qt analyze --csv-dir $work < $doc > $work/out-q.txt" "$tool"
# Two texts: the statistics of each without the line table and the words both hold, against
# listing each text's distinct words and keeping those in both.
words="tr -cs 'A-Za-z0-9' '\\n' < $doc | sort -u > $work/words-t.txt"
bench_pair compare "$qt compare $doc < $doc > $work/out-q.txt" \
  "$words && comm -12 $work/words-t.txt $work/words-t.txt > $work/out-t.txt"
