#!/usr/bin/env bash
# Continuing a saved game as a player meets it, each time from a fresh start of the real
# program on the current X display. A new player plays and leaves (the pair is saved);
# then the saved board is replaced by zeros, by noise, by its first half and by nothing
# at all: the saved game is still offered, Continue starts the saved level again with the
# saved score and lives, nothing is deleted and no highscore is entered, and a shot and
# Escape save a whole pair again. Last, the save is changed while the continue question
# shows so that it can no longer be continued: Continue leads into a game the player
# can leave.
# usage: continue_e2e.sh <zorlith binary> <zorlith_data folder>
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh" "$@"

fail() {
  xdotool key F8 2>/dev/null || true
  sleep 0.5
  game_failed "$1"
}
source "$root/tests/e2e/e2e_input.sh"

# A fresh start of the program; it shows the intro (its logo held still for two
# seconds) before the main menu, so a frame at rest that is the logo, or still black
# before it, is no menu yet: a click in a corner cuts the intro short.
unzip -p zorlith_data/gfx.jvd qel_logo.jpg > logo.jpg
start_to_menu() {
  start_game
  game_window >/dev/null || fail "$1: no game window"
  local diff bright
  for _ in $(seq 1 20); do
    wait_until_still
    key F8
    sleep 0.3
    if [ -e qel00.tga ]; then
      convert qel00.tga -auto-orient frame.png
      rm -f qel00.tga
      diff="$(compare -metric RMSE frame.png logo.jpg null: 2>&1 | sed -E 's/.*\((.*)\).*/\1/' || true)"
      bright="$(convert frame.png -colorspace Gray -format '%[fx:maxima]' info:)"
      awk -v d="$diff" -v b="$bright" 'BEGIN { exit !(d > 0.1 && b > 0.2) }' && return 0
    fi
    click 630 470
  done
  fail "$1: no main menu after the start"
}
# Little-endian int32 of a file at an offset.
i32() { od -An -td4 -j "$2" -N4 "$1" | tr -d ' '; }
put_byte() { printf "\\$(printf '%03o' "$3")" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none; }
put_i32() {
  local v="$3" i
  for i in 0 1 2 3; do put_byte "$1" $(($2 + i)) $(((v >> (8 * i)) & 255)); done
}
# The highscore tables, or their absence.
highscores() { (cd zorlith_data && for f in hs1.dat hs2.dat hs3.dat hs4.dat hs5.dat; do
  [ -e "$f" ] && cksum "$f" || echo "$f none"; done); }

# A new player's game: a name, Play, a shot, Escape (the pair is saved), Exit game.
start_game
game_window >/dev/null || fail "no game window"
for _ in $(seq 1 30); do
  click 400 235  # SVENSKA, clicked until the choice is stored
  [ -e zorlith_data/language.dat ] && break
  sleep 0.4
done
wait_for zorlith_data/language.dat "language choice"
sleep 1
xdotool type --delay 80 "Kim"
key Return
wait_until_still
click 320 115  # Play
sleep 1
for _ in 1 2 3; do
  click 100 250  # the level's box closes on the first click, the others are shots
done
key Escape
wait_for zorlith_data/ply1.sav "leaving the game"
wait_for zorlith_data/ply1.lvl "leaving the game"
sleep 1.5
exit_from_menu

# The pair as play writes it on level 3: score 43210 and 5 lives, which a new game
# would not have.
cp zorlith_data/ply1.sav saved.sav
cp zorlith_data/ply1.lvl saved.lvl
put_i32 saved.sav 10 3
printf '3.lvl\0' | dd of=saved.sav bs=1 seek=26 conv=notrunc status=none
put_i32 saved.sav 250 43210
put_i32 saved.sav 262 5
head -c 3221 /dev/zero > zero.lvl
# Noise that is the same in every run.
noise=""
x=25
for _ in $(seq 1 3221); do
  x=$(((x * 1103515245 + 12345) & 0x7fffffff))
  printf -v oct '%03o' $(((x >> 16) & 255))
  noise+="\\$oct"
done
printf "$noise" > noise.lvl
[ "$(stat -c %s noise.lvl)" = 3221 ] || fail "the noise board is not 3221 bytes"
head -c 1610 saved.lvl > half.lvl

# Continues the pair saved.sav + the board $2 ("none": no board file; $1 names it)
# through Play and Continue; the saved level must be in play with the saved score and
# lives, and a shot and Escape save it.
continue_with_board() {
  cp saved.sav zorlith_data/ply1.sav
  rm -f zorlith_data/ply1.lvl
  [ "$2" = none ] || cp "$2" zorlith_data/ply1.lvl
  local tables
  tables="$(highscores)"
  start_to_menu "$1"
  click 320 115  # Play: the saved game is offered
  wait_until_still
  click 240 285  # Continue
  sleep 2
  for _ in 1 2 3; do
    click 100 250
  done
  key Escape
  saved_again() {
    [ -e zorlith_data/ply1.sav ] && [ -e zorlith_data/ply1.lvl ] && { [ "$2" = none ] || ! cmp -s zorlith_data/ply1.lvl "$2"; }
  }
  for _ in $(seq 1 200); do
    saved_again "$@" && break
    sleep 0.1
  done
  saved_again "$@" || fail "$1: leaving the continued game did not save it"
  sleep 1.5
  [ "$(i32 zorlith_data/ply1.sav 10)" = 3 ] || fail "$1: not saved on level 3"
  [ "$(i32 zorlith_data/ply1.sav 262)" = 5 ] || fail "$1: the saved lives are lost"
  [ "$(i32 zorlith_data/ply1.sav 250)" -ge 43210 ] || fail "$1: the saved score is lost"
  [ "$(stat -c %s zorlith_data/ply1.lvl)" = 3221 ] || fail "$1: no board saved"
  [ "$(highscores)" = "$tables" ] || fail "$1: a highscore was entered"
  exit_from_menu
}
continue_with_board "a board of zeros" zero.lvl
continue_with_board "a board of noise" noise.lvl
continue_with_board "a board cut to half" half.lvl
continue_with_board "no board file" none

# The save changes between the question and Continue: the round over (offset 217).
cp saved.sav zorlith_data/ply1.sav
cp saved.lvl zorlith_data/ply1.lvl
tables="$(highscores)"
start_to_menu "the changed save"
click 320 115
wait_until_still
put_byte zorlith_data/ply1.sav 217 1
click 240 285
sleep 2
key Escape
sleep 1.5
[ -e zorlith_data/ply1.sav ] && [ -e zorlith_data/ply1.lvl ] || fail "the saved pair was deleted"
[ "$(highscores)" = "$tables" ] || fail "a highscore was entered"
exit_from_menu
echo "continue end-to-end: passed"
