#!/usr/bin/env bash
# The installed completion answers as bash would ask it, for commands, options and values.
source "$(dirname "$0")/common.sh"
script="$prefix/share/bash-completion/completions/quillory-text"
# Completes the words of a command line whose last word is being typed; one answer a line.
complete_line() {
  bash --norc --noprofile -c '
    source "$1"; shift
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
    _quillory_text
    printf "%s\n" "${COMPREPLY[@]}"' complete "$script" "$@" | sed '/^$/d' | sort
}
expect() {
  local want="$1"; shift
  local got
  got="$(complete_line "$@")"
  [ "$got" = "$want" ] || fail "completing [$*]: got [$(echo $got)], want [$(echo $want)]"
}
expect "$(printf 'sort-alphabetical\nsort-by-field\nsort-by-length\nsort-natural\nsort-numeric')" quillory-text so
expect "$(printf 'sort-by-field\nsort-by-length')" quillory-text --locale tr_TR --encoding ansi sort-b
expect "$(printf -- '--delimiter\n--descending')" quillory-text sort-by-field --de
expect "$(printf 'ansi\nutf8\nutf8-bom')" quillory-text --encoding ''
expect "$(printf 'english\nturkish')" quillory-text capitalize --alphabet ''
expect "$(printf -- '--key\n--key-file')" quillory-text code --k
expect "$(printf -- '--encoding\n--help\n--locale\n--memory\n--version')" quillory-text --
locales="$(complete_line quillory-text --locale tr)"
grep -qx tr_TR <<<"$locales" || fail "--locale tr does not offer tr_TR: $(echo $locales)"
# Every command --help lists, and nothing else, is offered at the command's place.
[ "$(complete_line quillory-text '')" = "$(help_commands | sort)" ] || fail "the completion's commands differ from --help's"
# Every encoding offered is one quillory-text accepts.
for e in $(complete_line quillory-text --encoding ''); do
  printf 'x\n' | "$prefix/bin/quillory-text" --encoding "$e" trim-both >/dev/null || fail "--encoding $e refused"
done
finish
