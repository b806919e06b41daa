#!/usr/bin/env bash
source "$(dirname "$0")/common.sh"
out="$(desktop-file-validate "$prefix/share/applications/example.velbrook.Quillory.desktop" 2>&1)" || fail "desktop-file-validate: $out"
# It exits 0 on hints too; anything it says is a finding.
[ -z "$out" ] || fail "desktop-file-validate: $out"
finish
