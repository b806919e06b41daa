#!/usr/bin/env bash
# Builds the core, platform, command-line, editor and widget tests (and quillory-text, which the
# command-line tests run) with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/
# (or $QUILLORY_ASAN_BUILD_DIR) and runs them. Any finding fails the run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUILLORY_ASAN_BUILD_DIR:-$root/build-asan}"
bash "$root/scripts/deps.sh"
flags="-O1 -fsanitize=address,undefined -fno-omit-frame-pointer"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
if ! cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLORY_BUILD_BENCH=OFF \
  -DQUILLORY_WERROR="${QUILLORY_WERROR:-0}" \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >"$log" 2>&1; then
  cat "$log" >&2
  exit 1
fi
targets=(test_core test_platform test_cli test_editor test_ui quillory-text)
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
status=0
for t in test_core test_platform test_cli test_editor test_ui; do
  echo "== $t under AddressSanitizer and UndefinedBehaviorSanitizer"
  timeout 1200 "$build/tests/$t" --gtest_brief=1 || status=1
done
exit "$status"
