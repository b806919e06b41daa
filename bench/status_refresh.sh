#!/usr/bin/env bash
# The status-bar refresh on the 1,000,000-line benchmark document, word wrap off and on.
# Usage: bash bench/status_refresh.sh [LINES]   (default 1000000)
set -euo pipefail
source "$(dirname "$0")/common.sh"
QT_QPA_PLATFORM=offscreen "$build/bench/status_refresh" "$doc"
