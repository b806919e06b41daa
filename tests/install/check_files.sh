#!/usr/bin/env bash
# Every file the desktop needs is installed where it looks for it.
source "$(dirname "$0")/common.sh"
for f in bin/quillory bin/quillory-text share/quillory/extract_help.htm \
         share/applications/quillory.desktop share/metainfo/quillory.metainfo.xml \
         share/icons/hicolor/scalable/apps/quillory.svg \
         share/man/man1/quillory.1 share/man/man1/quillory-text.1 \
         share/bash-completion/completions/quillory-text; do
  [ -s "$prefix/$f" ] || fail "missing or empty: $f"
done
for size in 16 22 24 32 48 64 128 256; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/quillory.png"
  if [ ! -s "$png" ]; then
    fail "missing: $png"
    continue
  fi
  # The PNG header holds the width and the height as 32-bit big-endian numbers.
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$w x $h" = "$size x $size" ] || fail "$png is $w x $h"
done
grep -qx 'Exec=quillory %f' "$prefix/share/applications/quillory.desktop" || fail "desktop entry's Exec"
grep -qx 'Icon=quillory' "$prefix/share/applications/quillory.desktop" || fail "desktop entry's Icon"
grep -qx 'MimeType=text/plain;' "$prefix/share/applications/quillory.desktop" || fail "desktop entry's MimeType"
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/quillory.metainfo.xml" || fail "metainfo's release"
finish
