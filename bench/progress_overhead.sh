#!/usr/bin/env bash
# What the stop checks cost when nobody asks for progress: the line commands of an earlier
# quillory-text (built from the commit before the checks, given as $1) against this build's,
# on the same benchmark document in the same run.
# Usage: bash bench/progress_overhead.sh OLD_QUILLORY_TEXT [LINES]
set -euo pipefail
old="${1:?usage: progress_overhead.sh OLD_QUILLORY_TEXT [LINES]}"
shift
source "$(dirname "$0")/common.sh"
new="$build/quillory-text"
runs="${BENCH_RUNS:-5}"
printf '%-22s %10s %10s %7s\n' command "old (s)" "new (s)" ratio
for cmd in "sort-alphabetical" "--locale en_US sort-alphabetical" "delete-same-lines" "trim-both" \
           "uppercase" "http-encode" "combine-lines" "filter-wanted-text fox" "number-lines"; do
    json="$work/progress-overhead.json"
    hyperfine --style none --runs "$runs" --warmup 1 --export-json "$json" \
        "$old $cmd < $doc > /dev/null" "$new $cmd < $doc > /dev/null" >/dev/null
    read -r a b < <(python3 -c "import json,sys; r=json.load(open('$json'))['results']; print(r[0]['median'], r[1]['median'])")
    printf '%-22s %10.3f %10.3f %7.3f\n' "$cmd" "$a" "$b" "$(python3 -c "print($b/$a)")"
done
