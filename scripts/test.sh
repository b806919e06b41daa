#!/usr/bin/env bash
# Builds everything and runs every test (the widget tests run offscreen: no display needed),
# then the core, platform and command-line tests again under the sanitizers
# (QUILLORY_SKIP_SANITIZERS=1 leaves those out).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUILLORY_BUILD_DIR:-$root/build}"
bash "$root/scripts/build.sh"
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" --timeout 300
if [ "${QUILLORY_SKIP_SANITIZERS:-0}" != 1 ]; then
  bash "$root/scripts/test-sanitized.sh"
fi
