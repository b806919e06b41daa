#!/usr/bin/env bash
# The list tools against the standard tools doing the same job on the benchmark document (the
# column commands on it as CSV: every space a comma). Goal: at most half the tool's time.
# Usage: bash bench/pairs.d/list-tools.sh [LINES]   (bench/run.sh runs it too)
source "$(dirname "$0")/../common.sh"
csv="$work/doc-$lines.csv"
[ -s "$csv" ] || tr ' ' ',' < "$doc" > "$csv"
# The other list of lines-not-in: every tenth line of the document.
other="$work/doc-$lines-tenth.txt"
[ -s "$other" ] || awk 'NR % 10 == 0' "$doc" > "$other"
bench_pair sort-natural "$qt sort-natural < $doc > $work/out-q.txt" "sort -V $doc > $work/out-t.txt"
bench_pair sort-numeric "$qt sort-numeric < $doc > $work/out-q.txt" "sort -n $doc > $work/out-t.txt"
bench_pair sort-by-field "$qt sort-by-field --delimiter , --field 2 < $csv > $work/out-q.txt" \
  "sort -t, -k2,2 $csv > $work/out-t.txt"
bench_pair delete-same-ignore-case "$qt delete-same-lines --ignore-case < $doc > $work/out-q.txt 2>/dev/null" \
  "awk '!s[tolower(\$0)]++' $doc > $work/out-t.txt"
bench_pair count-lines "$qt count-lines < $doc > $work/out-q.txt" \
  "sort $doc | uniq -c | sort -rn > $work/out-t.txt"
bench_pair keep-matching "$qt keep-matching '(quick|lazy) (fox|dog)' < $doc > $work/out-q.txt 2>/dev/null" \
  "grep -E '(quick|lazy) (fox|dog)' $doc > $work/out-t.txt"
bench_pair lines-not-in "$qt lines-not-in $other < $doc > $work/out-q.txt" \
  "grep -vxFf $other $doc > $work/out-t.txt"
bench_pair columns-keep "$qt columns-keep --delimiter , 1,3 < $csv > $work/out-q.txt" \
  "cut -d, -f1,3 $csv > $work/out-t.txt"
