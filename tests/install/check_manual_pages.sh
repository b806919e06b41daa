#!/usr/bin/env bash
# Both manual pages render without a warning, and quillory-text's lists the commands --help lists.
source "$(dirname "$0")/common.sh"
for page in quillory quillory-text; do
  file="$prefix/share/man/man1/$page.1.gz"
  warnings="$(MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null)" || fail "man $page failed"
  [ -z "$warnings" ] || fail "man $page: $warnings"
done
in_page="$(sed -n '/^\.SH COMMANDS/,/^\.SH /{/^\.TP/{n;s/^\.B \([a-z0-9\\-]*\).*/\1/p}}' \
  <(gzip -dc "$prefix/share/man/man1/quillory-text.1.gz") | sed 's/\\-/-/g')"
[ -n "$in_page" ] || fail "no commands in the manual page"
[ "$in_page" = "$(help_commands)" ] || fail "the manual page's commands differ from --help's: $(diff <(echo "$in_page") <(help_commands))"
finish
