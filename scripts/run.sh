#!/usr/bin/env bash
# Builds the editor and starts it; any arguments name the file to open.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUILLORY_BUILD_DIR:-$root/build}"
bash "$root/scripts/build.sh"
exec "$build/quillory" "$@"
