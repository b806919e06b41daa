#!/usr/bin/env bash
# A list larger than the memory budget: quillory-text sorts it in runs kept in a scratch file
# and merged at the end, against sort with the same budget and locale (goal: at most 0.7 of
# its wall time; peak memory within the budget and the streaming floor); then the copies of
# the list deleted and the list filtered by another one, against awk, with the peak memory of
# each (goal: constant memory beyond the distinct lines or the other list). Runs alternate,
# ours first; every figure is the median of RUNS (default 1) runs: wall and processor seconds,
# peak MB. ONLY=sort or ONLY=lists runs one half.
# Usage: bash bench/sort_past_memory.sh [LINES]   (default 20000000 lines, about 1 GB;
# 100000000 for about 5 GB); MEMORY=512M sets the budget of both.
set -- "${1:-20000000}"
source "$(dirname "$0")/common.sh"
memory="${MEMORY:-512M}"
runs="${RUNS:-1}"
if ! locale -a 2>/dev/null | grep -qix 'en_US.utf8'; then
  localedef -i en_US -c -f UTF-8 en_US.UTF-8 2>/dev/null || { echo "en_US.UTF-8 is needed" >&2; exit 1; }
fi

# median_times CMD: "wall cpu peak_MB", medians over $runs runs of the shell command.
median_times() {
  local i log="$work/times-$$.txt"
  : > "$log"
  for ((i = 0; i < runs; i++)); do
    /usr/bin/time -a -o "$log" -f '%e %U %S %M' bash -c "$1"
  done
  python3 - "$log" <<'PY'
import statistics, sys
rows = [list(map(float, l.split())) for l in open(sys.argv[1]) if l.strip()]
print("%.2f %.2f %.1f" % (statistics.median(r[0] for r in rows), statistics.median(r[1] + r[2] for r in rows),
                          statistics.median(r[3] for r in rows) / 1024))
PY
  rm -f "$log"
}

echo "list: $doc ($(stat -L -c %s "$doc") bytes, $lines lines), budget $memory, $runs run(s) each"
printf '%-28s %8s %8s %8s %8s %8s %8s %7s %7s\n' pair wall_s cpu_s peak_MB tool_wall tool_cpu tool_MB wall_x cpu_x
pair() {
  local ours theirs
  ours=$(median_times "$2")
  theirs=$(median_times "$3")
  read -r ow oc op <<<"$ours"
  read -r tw tc tp <<<"$theirs"
  awk -v n="$1" -v ow="$ow" -v oc="$oc" -v op="$op" -v tw="$tw" -v tc="$tc" -v tp="$tp" \
    'BEGIN { printf "%-28s %8.2f %8.2f %8.1f %8.2f %8.2f %8.1f %7.2f %7.2f\n", n, ow, oc, op, tw, tc, tp, ow / tw, oc / tc }'
}
if [ "${ONLY:-sort}" = sort ]; then
  pair "sort-alphabetical en_US" \
    "TMPDIR=$work $qt --locale en_US --memory $memory sort-alphabetical < $doc > $work/out-q.txt" \
    "LC_ALL=en_US.UTF-8 sort -f -S $memory -T $work $doc > $work/out-t.txt"
  [ "$(wc -l < "$work/out-q.txt")" = "$(wc -l < "$work/out-t.txt")" ] && echo "sorted: the same number of lines" \
    || echo "sorted: line counts DIFFER"
fi
if [ "${ONLY:-lists}" = lists ]; then
  pair "delete-same-lines/awk" \
    "$qt delete-same-lines < $doc > $work/out-q.txt 2>/dev/null" \
    "awk '!seen[\$0]++' $doc > $work/out-t.txt"
  echo "distinct lines: $(wc -l < "$work/out-t.txt"), of $(stat -c %s "$work/out-t.txt") bytes"
  # The other list: every 20th line of the first tenth of the list.
  other="$work/other-$lines.txt"
  [ -s "$other" ] || head -n "$((lines / 10))" "$doc" | awk 'NR % 20 == 0' > "$other"
  pair "lines-not-in/awk" \
    "$qt lines-not-in $other < $doc > $work/out-q.txt" \
    "awk 'NR == FNR { b[\$0]; next } !(\$0 in b)' $other $doc > $work/out-t.txt"
  echo "other list: $(wc -l < "$other") lines; kept: $(wc -l < "$work/out-q.txt") and $(wc -l < "$work/out-t.txt")"
fi
rm -f "$work/out-q.txt" "$work/out-t.txt"
