#!/usr/bin/env bash
# What the stop checks cost when nobody asks for progress: the commands of an earlier
# quillory-text (built from the commit before the checks, given as $1) against this build's,
# on the same benchmark document in the same run.
# Usage: bash bench/progress_overhead.sh OLD_QUILLORY_TEXT [LINES]
# PROGRESS_COMMANDS, commands separated by ";", replaces the list below.
set -euo pipefail
old="${1:?usage: progress_overhead.sh OLD_QUILLORY_TEXT [LINES]}"
shift
source "$(dirname "$0")/common.sh"
new="$build/quillory-text"
runs="${BENCH_RUNS:-5}"
# Distinct abbreviations, each its own matching text: a repeated abbreviation would repeat
# every output line of its own as often as it is listed.
abbreviations="$work/abbreviations-$lines.txt"
[ -s "$abbreviations" ] || awk '!seen[$0]++' "$doc" | head -n 100000 > "$abbreviations"
default_commands="sort-alphabetical;--locale en_US sort-alphabetical;delete-same-lines;trim-both;uppercase;\
http-encode;combine-lines;filter-wanted-text fox;number-lines;repair-utf8;turkish-to-latin;email-list;\
check-emails;word-list;--locale en_US analyze;code --key k3y;id-transform $abbreviations $abbreviations"
IFS=';' read -r -a commands <<< "${PROGRESS_COMMANDS:-$default_commands}"
printf '%-22s %10s %10s %7s\n' command "old (s)" "new (s)" ratio
for cmd in "${commands[@]}"; do
    json="$work/progress-overhead.json"
    # --ignore-failure: check-emails ends with 1 when it finds a bad address.
    hyperfine --style none --ignore-failure --runs "$runs" --warmup 1 --export-json "$json" \
        "$old $cmd < $doc > /dev/null" "$new $cmd < $doc > /dev/null" >/dev/null
    read -r a b < <(python3 -c "import json,sys; r=json.load(open('$json'))['results']; print(r[0]['median'], r[1]['median'])")
    printf '%-22s %10.3f %10.3f %7.3f\n' "${cmd//$work\//}" "$a" "$b" "$(python3 -c "print($b/$a)")"
done
