#!/usr/bin/env bash
# One command of two quillory-text builds on the benchmark document, run by turns (old, new,
# old, new, ...) so that both see the same machine: the median wall time, processor time
# (user + system) and peak memory of each, and the ratios new / old. It checks that both
# write the same bytes.
# Usage: bash bench/sort_against_build.sh OLD_QUILLORY_TEXT NEW_QUILLORY_TEXT [LINES]
# SORT_COMMAND replaces the command (default: --locale en_US sort-alphabetical); BENCH_RUNS
# the number of runs of each (default 5).
set -euo pipefail
old="${1:?usage: sort_against_build.sh OLD_QUILLORY_TEXT NEW_QUILLORY_TEXT [LINES]}"
new="${2:?usage: sort_against_build.sh OLD_QUILLORY_TEXT NEW_QUILLORY_TEXT [LINES]}"
shift 2
BENCH_BUILT=1 source "$(dirname "$0")/common.sh"
command="${SORT_COMMAND:---locale en_US sort-alphabetical}"
read -r -a args <<< "$command"
times="$work/against-build-$$.txt"
: > "$times"
"$old" "${args[@]}" < "$doc" > "$work/against-old.txt"
"$new" "${args[@]}" < "$doc" > "$work/against-new.txt"
if ! cmp -s "$work/against-old.txt" "$work/against-new.txt"; then
  echo "the two builds write different bytes" >&2
  exit 1
fi
for ((i = 0; i < runs; i++)); do
  for which in old new; do
    binary=$old
    [ "$which" = new ] && binary=$new
    /usr/bin/time -f "$which %e %U %S %M" -a -o "$times" "$binary" "${args[@]}" < "$doc" > /dev/null
  done
done
echo "quillory-text $command on $doc ($lines lines), $runs runs each, by turns"
python3 - "$times" <<'EOF'
import statistics, sys
rows = {"old": [], "new": []}
for line in open(sys.argv[1]):
    which, wall, user, system, peak = line.split()
    rows[which].append((float(wall), float(user) + float(system), int(peak) / 1024))
med = {w: [statistics.median(r[k] for r in rows[w]) for k in range(3)] for w in rows}
print(f"{'build':<6} {'wall_s':>8} {'cpu_s':>8} {'peak_MB':>8}")
for w in ("old", "new"):
    print(f"{w:<6} {med[w][0]:8.3f} {med[w][1]:8.3f} {med[w][2]:8.1f}")
print(f"{'ratio':<6} {med['new'][0] / med['old'][0]:8.3f} {med['new'][1] / med['old'][1]:8.3f} "
      f"{med['new'][2] / med['old'][2]:8.3f}")
EOF
rm -f "$times"
