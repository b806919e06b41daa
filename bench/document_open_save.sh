#!/usr/bin/env bash
# Opening and saving the benchmark document through the File menu's code path: first each
# step's own figures from one run of each mode, then the whole runs timed against a bare
# QPlainTextEdit taking the same text (open) and iconv (save).
# Usage: bash bench/document_open_save.sh [LINES]   (default 1000000, about 51 MB)
source "$(dirname "$0")/common.sh"
bin="$build/bench/document_open_save"
export QT_QPA_PLATFORM=offscreen
for mode in bare open; do "$bin" "$mode" "$doc"; done
"$bin" save-utf8 "$doc" "$work/out-utf8.txt"
"$bin" save-ansi "$doc" "$work/out-ansi.txt"
bench_pair "open vs bare widget" "$bin open $doc" "$bin bare $doc"
bench_pair "open+save-ansi vs iconv" "$bin save-ansi $doc $work/out-ansi.txt" \
  "iconv -f UTF-8 -t CP1254 $doc > $work/out-iconv.txt"
# The first screen of a large file against the document whole, at this size and ten times it,
# with the bare widget's first paint (it shows nothing before it has the whole text) beside
# them: medians in ms of $runs runs of each, in the same run.
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
printf '%-10s %10s %12s %16s %16s\n' lines MB first_text_ms whole_ms bare_first_ms
for n in "$lines" $((lines * 10)); do
  d=$(bench_doc "$n")
  first=() whole=() bare=()
  for ((i = 0; i < runs; i++)); do
    out=$("$bin" first "$d")
    first+=("$(sed -E 's/.*first text painted ([0-9-]+) ms.*/\1/' <<<"$out")")
    whole+=("$(sed -E 's/.*document whole ([0-9]+) ms.*/\1/' <<<"$out")")
    bare+=("$("$bin" bare "$d" | sed -E 's/.*with first paint ([0-9]+) ms.*/\1/')")
  done
  printf '%-10s %10s %12s %16s %16s\n' "$n" $(($(stat -c %s "$d") >> 20)) \
    "$(printf '%s\n' "${first[@]}" | median)" "$(printf '%s\n' "${whole[@]}" | median)" \
    "$(printf '%s\n' "${bare[@]}" | median)"
done
