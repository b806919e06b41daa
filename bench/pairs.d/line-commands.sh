#!/usr/bin/env bash
# The line-order and filter commands against the standard tools, and against
# delete-truly-empty-lines, which does little more than decode, split, join and encode (the
# floor of every command).
# Usage: bash bench/pairs.d/line-commands.sh [LINES]   (bench/run.sh runs it too)
source "$(dirname "$0")/../common.sh"
# The en_US pair compares with sort under the same locale; Debian ships only C.UTF-8.
if ! locale -a 2>/dev/null | grep -qix 'en_US.utf8'; then
  localedef -i en_US -c -f UTF-8 en_US.UTF-8 2>/dev/null || echo "note: en_US.UTF-8 not available" >&2
fi
floor="$qt delete-truly-empty-lines < $doc > $work/out-t.txt 2>/dev/null"
bench_pair sort-alphabetical "$qt sort-alphabetical < $doc > $work/out-q.txt" "sort -f $doc > $work/out-t.txt"
bench_pair sort-alpha-en_US "$qt --locale en_US sort-alphabetical < $doc > $work/out-q.txt" \
  "LC_ALL=en_US.UTF-8 sort -f $doc > $work/out-t.txt"
bench_pair reverse-line-contents "$qt reverse-line-contents < $doc > $work/out-q.txt" "rev $doc > $work/out-t.txt"
bench_pair randomize-lines "$qt randomize-lines < $doc > $work/out-q.txt" "shuf $doc > $work/out-t.txt"
bench_pair reverse-lines-vs-floor "$qt reverse-lines < $doc > $work/out-q.txt" "$floor"
bench_pair filter-wanted-vs-floor "$qt filter-wanted-text fox < $doc > $work/out-q.txt" "$floor"
