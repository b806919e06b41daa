#!/usr/bin/env bash
# The text view (offscreen) on the benchmark document of LINES lines and on one ten times as
# large. The opening is timed from the command line as a whole, with the shared timer, in the
# same run as `quillory-text reverse-lines` on the same file: from the start of the process,
# through reading and decoding the file as the editor does, to the first painted screen. The
# other figures are timed inside the window (bench_text_view).
# Usage: bash bench/text_view.sh [LINES]   (default 1000000)
source "$(dirname "$0")/common.sh"
big=$((lines * 10))
bigdoc="$work/doc-$big.txt"
[ -s "$bigdoc" ] || "$build/bench/make_bench_doc" "$big" 20261216 > "$bigdoc"
export QT_QPA_PLATFORM=offscreen
for f in "$doc" "$bigdoc"; do
  echo "== $f ($(stat -c %s "$f") bytes)"
  cli_s=$(bench_time "$qt reverse-lines < $f > /dev/null")
  open_s=$(bench_time "$build/bench/bench_text_view $f --first-paint")
  awk -v c="$cli_s" -v o="$open_s" -v r="$runs" 'BEGIN {
    printf "quillory-text reverse-lines < FILE > /dev/null   %6d ms (median of %d)\n", c * 1000, r
    printf "open until the first painted screen            %6d ms (median of %d)\n", o * 1000, r
    printf "open / reverse-lines                           %6.2fx\n", o / c }'
  "$build/bench/bench_text_view" "$f"
  echo
done
