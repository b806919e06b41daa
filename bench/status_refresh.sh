#!/usr/bin/env bash
# The status-bar refresh on the benchmark document, word wrap off and on. The figures are
# per refresh and per key, timed inside the window, so no pair is timed here.
# Usage: bash bench/status_refresh.sh [LINES]   (default 1000000, about 51 MB)
source "$(dirname "$0")/common.sh"
QT_QPA_PLATFORM=offscreen "$build/bench/status_refresh" "$doc"
