#!/usr/bin/env bash
# Installs the build into a fresh DESTDIR under prefix /usr, as the Debian package does.
set -euo pipefail
build="$1" root="$2"
rm -rf "$root"
DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
test -x "$root/usr/bin/quillory-text"
