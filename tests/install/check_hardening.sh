#!/usr/bin/env bash
# The installed executables carry the distribution's hardening (release builds only): full
# RELRO (a read-only relocation segment, bindings at start) and the stack protector.
# _FORTIFY_SOURCE shows in an executable only where a call's size could not be proved safe
# at compile time (a __*_chk import), and ours has none today: tests/core/BuildFlagsTest.cpp
# checks that the code is compiled with it.
source "$(dirname "$0")/common.sh"
for exe in quillory quillory-text; do
  file="$prefix/bin/$exe"
  dynamic="$(readelf -dW "$file")" || { fail "readelf -d $exe"; continue; }
  grep -q 'GNU_RELRO' <(readelf -lW "$file") || fail "$exe has no RELRO segment (-z relro)"
  grep -Eq '\(BIND_NOW\)|\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' <<<"$dynamic" \
    || fail "$exe is not bound at start (-z now)"
  symbols="$(readelf -sW --dyn-syms "$file" | awk '{print $8}')"
  grep -Eq '^__stack_chk_fail(@|$)' <<<"$symbols" || fail "$exe has no stack protector (-fstack-protector-strong)"
done
finish
