#!/usr/bin/env bash
# Every file the desktop needs is installed where it looks for it.
source "$(dirname "$0")/common.sh"
id=example.velbrook.Quillory
desktop="$prefix/share/applications/$id.desktop"
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
for f in bin/quillory bin/quillory-text share/quillory/extract_help.htm \
         share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/icons/hicolor/scalable/apps/quillory.svg \
         share/man/man1/quillory.1.gz share/man/man1/quillory-text.1.gz \
         share/doc/quillory/copyright share/doc/quillory/changelog.Debian.gz \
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
grep -qx 'Exec=quillory %f' "$desktop" || fail "desktop entry's Exec"
grep -qx 'Icon=quillory' "$desktop" || fail "desktop entry's Icon"
grep -qx 'MimeType=text/plain;' "$desktop" || fail "desktop entry's MimeType"
grep -qx 'StartupNotify=true' "$desktop" || fail "desktop entry's StartupNotify"
grep -q "<release version=\"$version\"" "$metainfo" || fail "metainfo's release"
# The desktop entry, the AppStream component and its launchable are one id.
grep -q "<id>$id</id>" "$metainfo" || fail "metainfo's id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "metainfo's launchable is not $id.desktop"
# Manual pages and the changelog compressed as Debian wants them: gzip -9 without a name or time.
for gz in share/man/man1/quillory.1.gz share/man/man1/quillory-text.1.gz share/doc/quillory/changelog.Debian.gz; do
  [ -s "$prefix/$gz" ] || continue
  gzip -t "$prefix/$gz" || fail "$gz is not gzip"
  # Header: flags (byte 3) 0, time (bytes 4-7) 0, extra flags (byte 8) 2 for the best compression.
  header="$(od -An -tu1 -j3 -N6 "$prefix/$gz" | tr -s ' ' | sed 's/^ //')"
  [ "$header" = "0 0 0 0 0 2" ] || fail "$gz was not made by gzip -9n (header bytes 3-8: $header)"
done
# The changelog's latest entry is this version's.
first="$(gzip -dc "$prefix/share/doc/quillory/changelog.Debian.gz" | head -n1)"
[[ "$first" == "quillory ($version-"*") unstable; urgency=medium" ]] || fail "changelog starts: $first"
# The copyright file is machine-readable and names the licence the metainfo names.
copyright="$prefix/share/doc/quillory/copyright"
head -n1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  || fail "copyright is not in the machine-readable format"
licence="$(sed -n 's|.*<project_license>LicenseRef-\(.*\)</project_license>.*|\1|p' "$metainfo")"
[ -n "$licence" ] || licence="$(sed -n 's|.*<project_license>\(.*\)</project_license>.*|\1|p' "$metainfo")"
grep -qx "License: $licence" "$copyright" || fail "copyright has no paragraph of the licence $licence"
finish
