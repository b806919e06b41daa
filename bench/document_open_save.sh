#!/usr/bin/env bash
# Opening and saving the 1,000,000-line benchmark document through the File menu's code path,
# against a bare QPlainTextEdit (open) and iconv (save), with the peak memory of each run.
# Usage: bash bench/document_open_save.sh [LINES]   (default 1000000)
set -euo pipefail
source "$(dirname "$0")/common.sh"
bin="$build/bench/document_open_save"
export QT_QPA_PLATFORM=offscreen
echo "document: $doc ($(stat -c %s "$doc") bytes)"
run() { /usr/bin/time -f "  peak %M KB, wall %e s" "$@"; }
run "$bin" bare "$doc"
run "$bin" open "$doc"
run "$bin" save-utf8 "$doc" "$work/out-utf8.txt"
run "$bin" save-ansi "$doc" "$work/out-ansi.txt"
t0=$(date +%s%N); iconv -f UTF-8 -t CP1254 "$doc" > "$work/out-iconv.txt"; t1=$(date +%s%N)
echo "iconv -f UTF-8 -t CP1254: $(( (t1 - t0) / 1000000 )) ms"
