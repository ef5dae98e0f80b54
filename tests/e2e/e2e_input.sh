# Sourced by the end-to-end tests that play the game with the mouse and keys on the
# current X display: game coordinates to screen coordinates, held clicks and keys, and
# waiting for a file the game writes or for a screen to come to rest (the caller defines
# fail).

# The game draws its 640 x 480 frame scaled to the screen with the aspect kept.
read -r sw sh < <(xdotool getdisplaygeometry)
scale="$(awk -v w="$sw" -v h="$sh" 'BEGIN { s = w / 640; if (h / 480 < s) s = h / 480; print s }')"
# Game coordinates to screen coordinates.
to_screen() {
  awk -v x="$1" -v y="$2" -v s="$scale" -v w="$sw" -v h="$sh" \
    'BEGIN { printf "%d %d\n", (w - 640 * s) / 2 + x * s, (h - 480 * s) / 2 + y * s }'
}
# Input is polled once per game step, so presses are held a little.
click() {
  xdotool mousemove $(to_screen "$1" "$2")
  sleep 0.3
  xdotool mousedown 1
  sleep 0.1
  xdotool mouseup 1
  sleep 0.3
}
key() {
  xdotool keydown "$1"
  sleep 0.1
  xdotool keyup "$1"
  sleep 0.3
}
# Waits up to 20 s for a file the game writes.
wait_for() {
  for _ in $(seq 1 200); do
    [ -e "$1" ] && return 0
    sleep 0.1
  done
  fail "$2: no $1"
}

# Waits up to 30 s until the game's frame holds still, so a menu that was asked for has
# come up and slid in however slowly the machine runs: two F8 screenshots in a row are
# the same (a menu at rest draws the same frame; the cursor is drawn in it). The game
# writes them into the folder it keeps its screenshots in (the caller may name another
# than the working folder: shots); they are removed again.
shots="${shots:-$PWD}"
wait_until_still() {
  local previous
  previous="$(mktemp /tmp/zl_still_XXXXXX)"
  rm -f "$shots"/qel[0-9][0-9].tga
  for _ in $(seq 1 60); do
    kill -0 "$pid" 2>/dev/null || break  # a game that has ended holds still too
    key F8
    if [ -e "$shots/qel00.tga" ]; then
      if cmp -s "$previous" "$shots/qel00.tga"; then
        rm -f "$previous" "$shots/qel00.tga"
        return 0
      fi
      mv "$shots/qel00.tga" "$previous"
    fi
  done
  rm -f "$previous"
  kill -0 "$pid" 2>/dev/null || return 0
  fail "the screen did not come to rest"
}

# Exit game on the main menu, clicked until the game ends (a click on a box that is
# still open closes it); the game must then end cleanly (finish_game).
exit_from_menu() {
  for _ in $(seq 1 10); do
    kill -0 "$pid" 2>/dev/null || break
    wait_until_still
    click 320 331
    sleep 1
  done
  finish_game 150
}
