#!/usr/bin/env bash
# Codes and decodes the 1,000,000-line benchmark document through quillory-text and compares
# each with the floor of every text command, measured in the same run: the fastest of the
# line-cleanup commands, which only decode, split, join and encode. Goal: code and decode
# each within 1.2x that floor.
# Usage: bench/keyed_coding.sh [BUILD_DIR]   (after a build of quillory-text and make_bench_doc)
set -euo pipefail
BUILD=$(cd "${1:-build}" && pwd)
QT="$BUILD/quillory-text"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

"$BUILD/bench/make_bench_doc" 1000000 1 > "$WORK/doc.txt"
printf 'A longer key, with a line break\r\nand letters: \xc3\xa7 \xc4\x9f \xc4\xb1\r\n' > "$WORK/k.key"
"$QT" code --key-file "$WORK/k.key" < "$WORK/doc.txt" > "$WORK/coded.bin"
echo "document: $(stat -c %s "$WORK/doc.txt") bytes; coded: $(stat -c %s "$WORK/coded.bin") bytes"

hyperfine --warmup 1 --runs 5 --export-json "$WORK/times.json" \
  -n floor-delete-truly-empty-lines "$QT delete-truly-empty-lines < $WORK/doc.txt > $WORK/out1" \
  -n floor-trim-right "$QT trim-right < $WORK/doc.txt > $WORK/out2" \
  -n code "$QT code --key-file $WORK/k.key < $WORK/doc.txt > $WORK/out3" \
  -n decode "$QT decode --key-file $WORK/k.key < $WORK/coded.bin > $WORK/out4" >/dev/null

cmp -s "$WORK/out4" "$WORK/doc.txt" && echo "decode gave back the document byte for byte" || echo "DECODE DIFFERS FROM THE DOCUMENT"

python3 - "$WORK/times.json" <<'PY'
import json, sys
res = {r["command"]: r["median"] for r in json.load(open(sys.argv[1]))["results"]}
floor = min(v for k, v in res.items() if k.startswith("floor-"))
for k, v in res.items():
    print(f"{k:32s} median {v:6.3f} s")
for k in ("code", "decode"):
    ratio = res[k] / floor
    print(f"{k}: {ratio:.2f}x the floor ({'within' if ratio <= 1.2 else 'ABOVE'} the 1.2x goal)")
PY
