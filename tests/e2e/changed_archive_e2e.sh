#!/usr/bin/env bash
# A data archive changed by one byte: the real program must refuse to start, with
# exit status -1 (255), before it opens any window or reads the archives after it.
# usage: changed_archive_e2e.sh <zorlith binary> <zorlith_data folder>
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh" "$@"

# Flip the last byte of the level archive.
size="$(stat -c %s zorlith_data/levels.jvd)"
last="$(od -An -tu1 -j $((size - 1)) -N1 zorlith_data/levels.jvd | tr -d ' ')"
printf "$(printf '\\%03o' $(( (last + 1) % 256 )))" | dd of=zorlith_data/levels.jvd bs=1 seek=$((size - 1)) conv=notrunc status=none

# No display at all: reaching the window would fail differently.
start_game env -u DISPLAY -u WAYLAND_DISPLAY "$game"
finish_game 200 255
[ ! -e zorlith_data/players.cfg ] && [ ! -e zorlith_data/sound.cfg ] || { echo "the game wrote files"; exit 1; }
echo "changed archive end-to-end: passed"
