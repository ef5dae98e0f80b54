# Sourced by the end-to-end tests: the arguments, and a scratch working folder holding
# a fresh copy of the shipped archives (no settings or saves of earlier runs), removed
# when the test ends.
# usage: source e2e_common.sh <zorlith binary> <zorlith_data folder>
game="$1"
data="$2"
work="$(mktemp -d /tmp/zl_e2e_XXXXXX)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/zorlith_data"
cp "$data"/*.jvd "$work/zorlith_data/"
cd "$work"
