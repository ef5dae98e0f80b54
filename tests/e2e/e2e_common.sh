# Sourced by the end-to-end tests: a scratch working folder, removed when the test ends,
# and what the tests that run the game share. Given the arguments, the scratch folder
# becomes the current one and holds a fresh copy of the shipped archives (no settings or
# saves of earlier runs).
# usage: source e2e_common.sh [<zorlith binary> <zorlith_data folder>]
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
work="$(mktemp -d /tmp/zl_e2e_XXXXXX)"
trap 'rm -rf "$work"' EXIT
# Both of the game's output streams, of its latest start: a sanitizer report among them
# fails the test.
game_output="$work/game.out"
if [ $# -ge 2 ]; then
  game="$1"
  data="$2"
  mkdir "$work/zorlith_data"
  cp "$data"/*.jvd "$work/zorlith_data/"
  cd "$work"
fi

# Starts the game (or the given command that runs it) in the background, silent, with
# the leaks inside the system's drivers suppressed as in the other tests and its output
# kept in game_output; sets pid.
start_game() {
  export SDL_AUDIODRIVER=dummy
  export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp}"
  [ $# -gt 0 ] || set -- "$game"
  "$@" >"$game_output" 2>&1 &
  pid=$!
}

# Ends the test as failed: the reason, then what the game printed; a game still running
# is killed.
game_failed() {
  echo "$1"
  if [ -n "${pid:-}" ] && kill -0 "$pid" 2>/dev/null; then
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  if [ -s "$game_output" ]; then
    echo "--- the game's output:"
    cat "$game_output"
  fi
  exit 1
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

# Waits up to $1 tenths of a second for the game to end, and fails the test unless it
# ended by itself with status $2 (default 0) and printed no sanitizer report (a leak,
# a memory error or undefined behaviour); a game still running then is killed.
finish_game() {
  local expected="${2:-0}" report
  wait_for_exit "$1"
  [ -n "$status" ] || game_failed "the game did not end within $1 tenths of a second"
  pid=""  # reaped: the number may name another process by now
  report="$(grep -m 1 -E 'ERROR: [A-Za-z]+Sanitizer|runtime error:|SUMMARY: [A-Za-z]+Sanitizer' "$game_output" || true)"
  [ -z "$report" ] || game_failed "the game printed a sanitizer report: $report"
  [ "$status" -eq "$expected" ] || game_failed "the game ended with status $status, not $expected"
}
