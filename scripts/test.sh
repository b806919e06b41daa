#!/usr/bin/env bash
# Builds everything and runs every test (the widget tests run offscreen: no display needed).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUILLORY_BUILD_DIR:-$root/build}"
bash "$root/scripts/build.sh"
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" --timeout 300
