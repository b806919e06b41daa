# Sourced by the recipe benchmarks after common.sh: the five-step recipe they time, written
# to $recipe, and the same five quillory-text commands joined by shell pipes, as $pipes
# (writing $work/recipe-pipes.txt). $q, when set, is how the pipes call quillory-text (with a
# --locale); else $qt.
recipe="$work/five-steps.recipe"
cat > "$recipe" <<'RECIPE'
trim-both
delete-empty-lines
delete-same-lines
sort-alphabetical
insert-beginning "- "
RECIPE
q="${q:-$qt}"
pipes="$q trim-both < $doc 2>/dev/null | $q delete-empty-lines 2>/dev/null | $q delete-same-lines 2>/dev/null \
| $q sort-alphabetical | $q insert-beginning '- ' > $work/recipe-pipes.txt"
