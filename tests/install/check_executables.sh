#!/usr/bin/env bash
# The installed executables run from where they were installed.
source "$(dirname "$0")/common.sh"
[ "$("$prefix/bin/quillory-text" --version)" = "quillory-text $version" ] || fail "quillory-text --version"
[ "$(QT_QPA_PLATFORM=offscreen "$prefix/bin/quillory" --version)" = "quillory $version" ] || fail "quillory --version"
sorted="$(printf 'pear\nApple\nfig\n' | "$prefix/bin/quillory-text" --locale en_US sort-alphabetical | od -An -c | tr -s ' ')"
expected="$(printf 'Apple\r\nfig\r\npear\r\n' | od -An -c | tr -s ' ')"
[ "$sorted" = "$expected" ] || fail "sort-alphabetical through the installed quillory-text gave: $sorted"
finish
