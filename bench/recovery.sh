#!/usr/bin/env bash
# The recovery journal while typing (offscreen) into the benchmark document of LINES lines and
# into one ten times as large: the longest time the window's thread was blocked at a time,
# with the journal off and on, and the journal's disk traffic per minute of typing
# (bench_recovery). RECOVERY_SECONDS (default 60) is how long each document is typed into.
# Usage: bash bench/recovery.sh [LINES]   (default 1000000)
source "$(dirname "$0")/common.sh"
for f in "$doc" "$(bench_doc $((lines * 10)))"; do
  QT_QPA_PLATFORM=offscreen "$build/bench/bench_recovery" "$f" "${RECOVERY_SECONDS:-60}"
  echo
done
