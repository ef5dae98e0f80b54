#!/usr/bin/env bash
# Starts the real game on the current X display, screenshots the intro's hold with F8,
# quits with Escape, and checks the screenshot shows the logo at full brightness.
# usage: intro_e2e.sh <zorlith binary> <zorlith_data folder>
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh" "$@"

start_game
window="$(game_window)" || game_failed "no game window"

# The logo fades in for a second and is then held for two. The window opens before the
# game has loaded its data, so screenshots are taken and compared with the logo until
# one shows it at full brightness (at most 60): the hold lies among them however long a
# slow machine takes to start.
unzip -p zorlith_data/gfx.jvd qel_logo.jpg > logo.jpg
best=""
for _ in $(seq 1 60); do
  sleep 0.4
  xdotool key --window "$window" F8
  sleep 0.2
  shot="$(ls qel[0-9][0-9].tga 2>/dev/null | tail -n 1)"
  [ -n "$shot" ] || continue
  size="$(identify -format '%wx%h' "$shot")"
  [ "$size" = "640x480" ] || game_failed "$shot is $size"
  # Normalised root-mean-square difference between the frame and the logo itself.
  convert "$shot" -auto-orient frame.png
  diff="$(compare -metric RMSE frame.png logo.jpg null: 2>&1 | sed -E 's/.*\((.*)\).*/\1/' || true)"
  echo "$shot: difference from the logo $diff"
  if awk -v d="$diff" 'BEGIN { exit !(d < 0.05) }'; then
    best="$shot"
    break
  fi
done
# Escape leaves the intro to the window, which closes.
xdotool key --window "$window" Escape

finish_game 100
[ -f qel00.tga ] || { echo "F8 wrote no screenshot"; exit 1; }
[ -n "$best" ] || { echo "no screenshot shows the logo at full brightness"; exit 1; }
echo "intro end-to-end: passed"
