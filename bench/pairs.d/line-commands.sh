#!/usr/bin/env bash
# Pairs for bench/run.sh: the line-order and filter commands against the standard tools, and
# against delete-truly-empty-lines, which does little more than decode, split, join and
# encode (the floor of every command).
floor="$qt delete-truly-empty-lines < $doc > $work/out-t.txt 2>/dev/null"
cat <<PAIRS
sort-alphabetical|$qt sort-alphabetical < $doc > $work/out-q.txt|sort -f $doc > $work/out-t.txt
sort-alpha-en_US|$qt --locale en_US sort-alphabetical < $doc > $work/out-q.txt|LC_ALL=en_US.UTF-8 sort -f $doc > $work/out-t.txt
reverse-line-contents|$qt reverse-line-contents < $doc > $work/out-q.txt|rev $doc > $work/out-t.txt
randomize-lines|$qt randomize-lines < $doc > $work/out-q.txt|shuf $doc > $work/out-t.txt
reverse-lines-vs-floor|$qt reverse-lines < $doc > $work/out-q.txt|$floor
filter-wanted-vs-floor|$qt filter-wanted-text fox < $doc > $work/out-q.txt|$floor
PAIRS
