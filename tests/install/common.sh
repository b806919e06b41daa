# Shared by the checks of the installed files: the prefix they were installed under, the
# version, and a failure that says what went wrong.
set -euo pipefail
prefix="$1"
version="$2"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
finish() {
  if ((failures)); then exit 1; fi
  echo "ok"
}
# The command names in the order --help lists them.
help_commands() {
  "$prefix/bin/quillory-text" --help | sed -n 's/^  \([a-z][a-z0-9-]*\).*/\1/p'
}
