#!/usr/bin/env bash
# Times quillory-text commands against standard tools doing the same job on the same file, in
# the same run, and prints the ratio of median times and the peak memory of our command.
# Usage: bash bench/run.sh [LINES]   (default 1000000, about 60 MB)
set -euo pipefail
source "$(dirname "$0")/common.sh"
runs="${BENCH_RUNS:-5}"
# The en_US pairs compare with sort under the same locale; Debian ships only C.UTF-8.
if ! locale -a 2>/dev/null | grep -qix 'en_US.utf8'; then
  localedef -i en_US -c -f UTF-8 en_US.UTF-8 2>/dev/null || echo "note: en_US.UTF-8 not available" >&2
fi
qt="$build/quillory-text"
export LC_ALL=C.UTF-8
echo "document: $doc ($(stat -c %s "$doc") bytes, $lines lines), $runs runs each"

# name | our command | standard tool's command
pairs=(
  "delete-same-lines|$qt delete-same-lines < $doc > $work/out-q.txt 2>/dev/null|mawk '!seen[\$0]++' $doc > $work/out-t.txt"
  "delete-empty-lines|$qt delete-empty-lines < $doc > $work/out-q.txt 2>/dev/null|grep -v '^[[:space:]]*\$' $doc > $work/out-t.txt"
  "trim-both|$qt trim-both < $doc > $work/out-q.txt|sed 's/^[[:space:]]*//;s/[[:space:]]*\$//' $doc > $work/out-t.txt"
)
# Later commands add their pairs in bench/pairs.d/*.sh as more "name|ours|tool" lines.
if compgen -G "$root/bench/pairs.d/*.sh" >/dev/null; then
  for f in "$root"/bench/pairs.d/*.sh; do
    while IFS= read -r l; do [ -n "$l" ] && pairs+=("$l"); done < <(qt="$qt" doc="$doc" work="$work" bash "$f")
  done
fi

printf '%-22s %10s %10s %8s %12s\n' command ours_s tool_s ratio peak_MB
for p in "${pairs[@]}"; do
  IFS='|' read -r name ours tool <<<"$p"
  json="$work/${name//[^A-Za-z0-9_-]/_}.json"
  hyperfine --style none --warmup 1 --runs "$runs" --export-json "$json" \
    -n ours "$ours" -n tool "$tool" >/dev/null
  peak=$( { /usr/bin/time -f '%M' bash -c "$ours" ; } 2>&1 >/dev/null | tail -1 )
  python3 - "$json" "$name" "$peak" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
m = {r["command"]: r["median"] for r in d["results"]}
ours, tool = m["ours"], m["tool"]
print("%-22s %10.3f %10.3f %8.2f %12.1f" % (sys.argv[2], ours, tool, ours / tool, int(sys.argv[3]) / 1024))
PY
done
