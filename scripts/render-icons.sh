#!/usr/bin/env bash
# Renders the editor's icon (dist/icons/quillory.svg) into the PNG sizes the desktop and the
# window use. Run it after changing the SVG and commit the PNGs; with --check it only reports
# whether the committed PNGs still match the SVG.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
svg="$root/dist/icons/quillory.svg"
out="$root/dist/icons/hicolor"
check=0
[ "${1:-}" = "--check" ] && check=1
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0
for size in 16 22 24 32 48 64 128 256; do
  target="$out/${size}x${size}/apps/quillory.png"
  rsvg-convert -w "$size" -h "$size" "$svg" -o "$work/$size.png"
  if ((check)); then
    if ! cmp -s "$work/$size.png" "$target"; then
      echo "out of date: $target (run scripts/render-icons.sh)" >&2
      status=1
    fi
  else
    mkdir -p "$(dirname "$target")"
    cp "$work/$size.png" "$target"
  fi
done
exit $status
