#!/usr/bin/env bash
source "$(dirname "$0")/common.sh"
out="$(appstreamcli validate --no-net --explain "$prefix/share/metainfo/quillory.metainfo.xml" 2>&1)" \
  || fail "appstreamcli validate: $out"
finish
