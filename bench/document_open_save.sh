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
