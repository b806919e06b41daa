#!/usr/bin/env bash
# Configures and builds everything into build/ (or $QUILLORY_BUILD_DIR).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUILLORY_BUILD_DIR:-$root/build}"
bash "$root/scripts/deps.sh"
# QUILLORY_WERROR=1 (as CI sets it) makes every compiler warning an error.
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
if ! cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUILLORY_WERROR="${QUILLORY_WERROR:-0}" >"$log" 2>&1; then
  cat "$log" >&2
  exit 1
fi
cmake --build "$build" -j "$(nproc)"
