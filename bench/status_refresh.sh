#!/usr/bin/env bash
# The status-bar refresh on the 1,000,000-line benchmark document, word wrap off and on.
# Usage: bash bench/status_refresh.sh [LINES]   (default 1000000)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUILLORY_BUILD_DIR:-$root/build}"
lines="${1:-1000000}"
work="${BENCH_DIR:-/tmp/quillory-bench}"
mkdir -p "$work"
bash "$root/scripts/build.sh" >/dev/null
doc="$work/doc-$lines.txt"
[ -s "$doc" ] || "$build/bench/make_bench_doc" "$lines" 20261216 > "$doc"
QT_QPA_PLATFORM=offscreen "$build/bench/status_refresh" "$doc"
