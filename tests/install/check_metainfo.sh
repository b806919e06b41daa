#!/usr/bin/env bash
source "$(dirname "$0")/common.sh"
out="$(appstreamcli validate --no-net --explain "$prefix/share/metainfo/example.velbrook.Quillory.metainfo.xml" 2>&1)" \
  || fail "appstreamcli validate: $out"
# The installed tree as a whole: the file is named by the component's id and its launchable
# is an installed desktop entry.
out="$(appstreamcli validate-tree --no-net --explain "$(dirname "$prefix")" 2>&1)" \
  || fail "appstreamcli validate-tree: $out"
finish
