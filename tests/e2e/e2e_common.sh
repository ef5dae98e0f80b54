# Sourced by the end-to-end tests: the arguments, and a scratch working folder holding
# a fresh copy of the shipped archives (no settings or saves of earlier runs), removed
# when the test ends; then what the tests that run the game on a display share.
# usage: source e2e_common.sh <zorlith binary> <zorlith_data folder>
game="$1"
data="$2"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
work="$(mktemp -d /tmp/zl_e2e_XXXXXX)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/zorlith_data"
cp "$data"/*.jvd "$work/zorlith_data/"
cd "$work"

# Starts the game in the background, silent, with the leaks inside the system's drivers
# suppressed as in the other tests; sets pid.
start_game() {
  export SDL_AUDIODRIVER=dummy
  export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp}"
  "$game" &
  pid=$!
}

# Waits up to 30 s (a loaded machine starts the sanitizer build slowly) for the game's
# window and prints its id; fails if none opens.
game_window() {
  local id
  for _ in $(seq 1 300); do
    id="$(xdotool search --name '^Zorlith$' 2>/dev/null | head -1 || true)"
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# Waits up to $1 tenths of a second for the game to end; sets status to its exit
# status, or to "" while it still runs.
wait_for_exit() {
  status=""
  for _ in $(seq 1 "$1"); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid" && status=0 || status=$?
      return 0
    fi
    sleep 0.1
  done
}
