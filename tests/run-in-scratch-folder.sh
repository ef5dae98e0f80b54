#!/usr/bin/env bash
# Runs a test program in a folder of its own. Every engine program empties and writes
# "log.dat" in its working folder when it starts, so test processes that ctest runs side
# by side must not share one.
dir="$(mktemp -d "${TMPDIR:-/tmp}/zl_test_XXXXXX")"
cd "$dir" || exit 1
"$@"
status=$?
cd / && rm -rf "$dir"
exit $status
