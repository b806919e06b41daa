#!/usr/bin/env bash
# Menu commands through the command runner on the benchmark document (offscreen), each
# from the menu item's trigger until the result is painted, against the same quillory-text
# command in the same run; with the longest gap of a 10 ms timer in the window meanwhile,
# and Cancel half way through Sort Alphabetical (time until control is back); then File > Open
# of the document with the longest gap meanwhile.
# Usage: bash bench/command_runner.sh [LINES]   (default 1000000, about 51 MB)
# Goals: window <= 1.3 x the command line, gap <= 50 ms, cancel back within 100 ms.
source "$(dirname "$0")/common.sh"
export QT_QPA_PLATFORM=offscreen
window="$work/command-runner-$lines.txt"
status=0
"$build/bench/bench_command_runner" "$doc" > "$window" || status=$?
echo "document: $doc ($(stat -L -c %s "$doc") bytes, $lines lines); window: one run, command line: median of $runs"
printf '%-22s %10s %10s %8s %10s\n' command window_s cli_s ratio gap_ms
while read -r name ms gap rest; do
  if [ "$name" = open-document ]; then
    printf '%-22s %10.3f %10s %8s %10s   (File > Open; the text %s)\n' "$name" "$(awk -v m="$ms" 'BEGIN { print m / 1000 }')" - - "$gap" "$rest"
    continue
  fi
  if [ "$name" = cancel-sort-half-way ]; then
    printf '%-22s %10s %10s %8s %10s   (control back %s ms after Cancel; document %s)\n' \
      "$name" - - - "$gap" "$ms" "$rest"
    continue
  fi
  args="$name"
  [ "$name" = combine-lines ] && args="combine-lines ', '"
  cli_s=$(bench_time "$qt --locale en_US $args < $doc > $work/out-q.txt")
  awk -v n="$name" -v w="$ms" -v c="$cli_s" -v g="$gap" \
    'BEGIN { printf "%-22s %10.3f %10.3f %8.2f %10d\n", n, w / 1000, c, w / 1000 / c, g }'
done < "$window"
exit "$status"
