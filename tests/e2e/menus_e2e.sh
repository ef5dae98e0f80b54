#!/usr/bin/env bash
# A new player's road through the real game on the current X display: the language
# choice (SVENSKA), a typed name and Enter, Play, a shot, Escape (the game is saved),
# Play, Continue, Escape, Exit game. Checks the files the road writes and a clean exit.
# usage: menus_e2e.sh <zorlith binary> <zorlith_data folder>
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh" "$@"

start_game
fail() {
  xdotool key F8 2>/dev/null || true
  sleep 0.5
  game_failed "$1"
}

game_window >/dev/null || fail "no game window"

source "$root/tests/e2e/e2e_input.sh"

# A click cuts the intro's hold short; the language choice follows however long a slow
# machine takes to start, so SVENSKA is clicked until the choice is stored.
for _ in $(seq 1 30); do
  click 400 235
  [ -e zorlith_data/language.dat ] && break
  sleep 0.4
done
wait_for zorlith_data/language.dat "language choice"
[ "$(od -An -tu4 zorlith_data/language.dat | tr -d ' ')" = 2 ] || fail "language.dat does not hold Swedish"

sleep 1
xdotool type --delay 80 "Kim"
key Return
wait_for zorlith_data/players.cfg "name entry"

wait_until_still
click 320 115  # Play
# The level's opening box closes on a click; the other clicks are shots. They aim to the
# left of the menu's buttons, so a slow switch to the game cannot turn one into a command.
sleep 1
for _ in 1 2 3; do
  click 100 250
done
key Escape
wait_for zorlith_data/ply1.sav "leaving the game"
wait_for zorlith_data/ply1.lvl "leaving the game"

sleep 1.5  # the "game saved" box
wait_until_still
click 320 115  # Play: the saved game is offered
wait_until_still
click 240 285  # Continue
sleep 2
key Escape
sleep 1.5
exit_from_menu

for f in language.dat players.cfg ply1.sav ply1.lvl sound.cfg; do
  [ -s "zorlith_data/$f" ] || { echo "no $f"; exit 1; }
done
# One player, named as typed.
[ "$(od -An -tu4 -N4 zorlith_data/players.cfg | tr -d ' ')" = 1 ] || { echo "players.cfg does not hold one player"; exit 1; }
grep -q Kim zorlith_data/players.cfg || { echo "players.cfg lacks the name"; exit 1; }
echo "menus end-to-end: passed"
