#!/usr/bin/env bash
# The speed goals of recipes on the benchmark document, in one table: the five-step recipe
# (trim-both, delete-empty-lines, delete-same-lines, sort-alphabetical, insert-beginning)
#   - through quillory-text run against the same five commands joined by shell pipes (<= 0.6),
#   - in the window, RECIPES > Run Recipe... offscreen, from the menu item until the result is
#     painted, against quillory-text run (<= 1.3), with the longest gap of a 10 ms timer in
#     the window meanwhile (<= 50 ms), and of one gap at most the window thread's own work and
#     its time blocked (the rest of a gap is waiting for a core, most of it on a busy
#     machine), and the one Undo that takes the whole chain back;
# and whether the run, the pipes and the window give the same bytes. The window runs
# WINDOW_RUNS times (default 3) and its median is taken; every step names the en_US locale,
# as the window does.
# Usage: bash bench/recipe_goals.sh [LINES]   (default 1000000, about 51 MB)
source "$(dirname "$0")/common.sh"
q="$qt --locale en_US"
source "$(dirname "$0")/five_steps.sh"
export QT_QPA_PLATFORM=offscreen
window_runs="${WINDOW_RUNS:-3}"
window="$work/recipe-window-times-$lines.txt"
status=0
"$build/bench/bench_recipe_window" "$doc" "$recipe" "$work/recipe-window.txt" "$window_runs" > "$window" || status=$?
run_s=$(bench_time "$q run $recipe < $doc > $work/recipe-run.txt 2>/dev/null")
pipes_s=$(bench_time "$pipes")
window_s=$(awk '$1 == "run" { print $2 / 1000 }' "$window" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
stall_ms=$(awk '$1 == "run" && $3 > m { m = $3 } END { print m + 0 }' "$window")
busy_ms=$(awk '$1 == "run" && $4 > m { m = $4 } END { print m + 0 }' "$window")
blocked_ms=$(awk '$1 == "run" && $5 > m { m = $5 } END { print m + 0 }' "$window")
read -r _ undo_ms undo_gap _ _ undo_whole < <(grep '^undo ' "$window")
# Processor time (user + system) of one run of each, children included: on a busy machine the
# five piped processes get more of the cores than the one process, and this shows the work.
cpu_s() { { /usr/bin/time -f '%U %S' bash -c "$1" ; } 2>&1 >/dev/null | tail -1 | awk '{ print $1 + $2 }'; }
run_cpu=$(cpu_s "$q run $recipe < $doc > /dev/null 2>&1")
pipes_cpu=$(cpu_s "$pipes")
echo "document: $doc ($(stat -L -c %s "$doc") bytes, $lines lines); command lines: median of $runs runs," \
  "window: median of $window_runs runs"
printf '%-34s %9s %9s %7s %9s %5s\n' measure ours_s base_s ratio goal met
awk -v o="$run_s" -v b="$pipes_s" -v w="$window_s" -v s="$stall_ms" -v sb="$busy_ms" -v sk="$blocked_ms" -v oc="$run_cpu" -v bc="$pipes_cpu" \
  'function met(ok) { return ok ? "yes" : "NO" }
  BEGIN {
    printf "%-34s %9.3f %9.3f %7.2f %9s %5s\n", "run vs the five commands piped", o, b, o / b, "<= 0.60", met(o / b <= 0.6)
    printf "%-34s %9.3f %9.3f %7.2f %9s %5s\n", "  processor time, one run each", oc, bc, oc / bc, "-", "-"
    printf "%-34s %9.3f %9.3f %7.2f %9s %5s\n", "window (Run Recipe) vs run", w, o, w / o, "<= 1.30", met(w / o <= 1.3)
    printf "%-34s %9s %9s %7s %9s %5s\n", "window longest stall, ms", s, "-", "-", "<= 50", met(s <= 50)
    printf "%-34s %9s %9s %7s %9s %5s\n", "  of a gap: most processor, ms", sb, "-", "-", "<= 50", met(sb <= 50)
    printf "%-34s %9s %9s %7s %9s %5s\n", "  of a gap: most blocked, ms", sk, "-", "-", "<= 50", met(sk <= 50)
  }'
printf '%-34s %9.3f %9s %7s %9s %5s\n' "window Undo of the run (stall ${undo_gap} ms)" \
  "$(awk -v m="$undo_ms" 'BEGIN { print m / 1000 }')" - - "one step" "$([ "$undo_whole" = whole ] && echo yes || echo NO)"
echo "window runs (ms/longest gap/processor/blocked, ms): $(awk '$1 == "run" { printf "%s/%s/%s/%s ", $2, $3, $4, $5 }' "$window")"
if cmp -s "$work/recipe-run.txt" "$work/recipe-pipes.txt" && cmp -s "$work/recipe-run.txt" "$work/recipe-window.txt"; then
  echo "run, pipes and window: the same bytes"
else
  echo "run, pipes and window DIFFER" >&2
  status=1
fi
exit "$status"
