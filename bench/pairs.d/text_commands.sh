#!/usr/bin/env bash
# The text commands. Goals, as ratios in the table:
#   uppercase, turkish-to-latin, http-encode against trim-right (decode, split, join and
#   encode: the floor of every command): at most 1.2;
#   word-list against tr and sort -u: at most 1.0;
#   email-list and repair-utf8 on the document twice over against once: at most 2.2 (linear).
# Usage: bash bench/pairs.d/text_commands.sh [LINES]   (bench/run.sh runs it too)
source "$(dirname "$0")/../common.sh"
# A document with addresses in it: one on every line, repeated now and then.
mail1="$work/mail-1x-$lines.txt"
mail2="$work/mail-2x-$lines.txt"
double="$work/doc-2x-$lines.txt"
[ -s "$mail1" ] || awk '{ printf "%s user%d@host%d.example.com\r\n", $0, NR % 100003, NR % 7 }' "$doc" > "$mail1"
[ -s "$mail2" ] || cat "$mail1" "$mail1" > "$mail2"
[ -s "$double" ] || cat "$doc" "$doc" > "$double"
floor="$qt trim-right < $doc > $work/out-t.txt"
bench_pair uppercase "$qt uppercase < $doc > $work/out-q.txt" "$floor"
bench_pair turkish-to-latin "$qt turkish-to-latin < $doc > $work/out-q.txt" "$floor"
bench_pair http-encode "$qt http-encode < $doc > $work/out-q.txt" "$floor"
bench_pair word-list "$qt word-list < $doc > $work/out-q.txt" \
  "tr -cs 'A-Za-z0-9' '\\n' < $doc | sort -u > $work/out-t.txt"
bench_pair "email-list 2x/1x" "$qt email-list < $mail2 > $work/out-q.txt" "$qt email-list < $mail1 > $work/out-t.txt"
bench_pair "repair-utf8 2x/1x" "$qt repair-utf8 < $double > $work/out-q.txt" "$qt repair-utf8 < $doc > $work/out-t.txt"
