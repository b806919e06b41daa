#!/usr/bin/env bash
# Codes and decodes the benchmark document through quillory-text against the floor of every
# text command, trim-right, which only decodes, splits, joins and encodes. Goal: code and
# decode each at a ratio of at most 1.2. Also checks that decoding gives the document back.
# Usage: bash bench/keyed_coding.sh [LINES]   (default 1000000, about 51 MB)
source "$(dirname "$0")/common.sh"
key="$work/bench.key"
coded="$work/coded-$lines.bin"
printf 'A longer key, with a line break\r\nand letters: \xc3\xa7 \xc4\x9f \xc4\xb1\r\n' > "$key"
"$qt" code --key-file "$key" < "$doc" > "$coded"
"$qt" decode --key-file "$key" < "$coded" > "$work/decoded.txt"
if cmp -s "$work/decoded.txt" "$doc"; then
  echo "decode gave back the document byte for byte"
else
  echo "DECODE DIFFERS FROM THE DOCUMENT"
fi
floor="$qt trim-right < $doc > $work/out-t.txt"
bench_pair code "$qt code --key-file $key < $doc > $work/out-q.txt" "$floor"
bench_pair decode "$qt decode --key-file $key < $coded > $work/out-q.txt" "$floor"
