#!/usr/bin/env bash
# A five-step recipe through quillory-text run (one process, the document decoded once and
# handed on in memory) against the same five commands joined by shell pipes. Goal: <= 0.6.
# Also the recipe against its inline chain (the same work, so a ratio near 1), and whether
# all three give the same bytes.
# Usage: bash bench/pairs.d/recipes.sh [LINES]   (bench/run.sh runs it too)
source "$(dirname "$0")/../common.sh"
source "$(dirname "$0")/../five_steps.sh"
chain="$qt trim-both + delete-empty-lines + delete-same-lines + sort-alphabetical + insert-beginning '- ' \
< $doc > $work/recipe-chain.txt 2>/dev/null"
bench_pair recipe-vs-pipes "$qt run $recipe < $doc > $work/recipe-run.txt 2>/dev/null" "$pipes"
bench_pair recipe-vs-chain "$qt run $recipe < $doc > $work/recipe-run.txt 2>/dev/null" "$chain"
if cmp -s "$work/recipe-run.txt" "$work/recipe-pipes.txt" && cmp -s "$work/recipe-run.txt" "$work/recipe-chain.txt"; then
  echo "recipe, chain and pipes: the same bytes"
else
  echo "recipe, chain and pipes DIFFER" >&2
  exit 1
fi
