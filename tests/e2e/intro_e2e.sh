#!/usr/bin/env bash
# Starts the real game on the current X display, screenshots the intro's hold with F8,
# quits with Escape, and checks the screenshot shows the logo at full brightness.
# usage: intro_e2e.sh <zorlith binary> <zorlith_data folder>
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh" "$@"

export SDL_AUDIODRIVER=dummy
# Leaks inside the system's drivers are suppressed as in the other tests.
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp}"

"$game" &
pid=$!

window=""
for _ in $(seq 1 50); do
  window="$(xdotool search --name '^Zorlith$' 2>/dev/null | head -1 || true)"
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "no game window"; kill "$pid"; exit 1; }

# The logo fades in for a second and is then held for two. The window opens before the
# game has loaded its data, so screenshots are taken over four seconds: the hold lies
# among them however long a slow machine takes to start.
for _ in $(seq 1 10); do
  sleep 0.4
  xdotool key --window "$window" F8
done
sleep 0.2
xdotool key --window "$window" Escape

status=""
for _ in $(seq 1 100); do
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid" && status=0 || status=$?
    break
  fi
  sleep 0.1
done
if [ -z "$status" ]; then
  echo "the game did not exit on Escape"
  kill -9 "$pid"
  exit 1
fi
[ "$status" -eq 0 ] || { echo "the game exited with $status"; exit 1; }

[ -f qel00.tga ] || { echo "F8 wrote no screenshot"; exit 1; }
unzip -p zorlith_data/gfx.jvd qel_logo.jpg > logo.jpg
best=""
for shot in qel[0-9][0-9].tga; do
  size="$(identify -format '%wx%h' "$shot")"
  [ "$size" = "640x480" ] || { echo "$shot is $size"; exit 1; }
  # Normalised root-mean-square difference between the frame and the logo itself.
  convert "$shot" -auto-orient frame.png
  diff="$(compare -metric RMSE frame.png logo.jpg null: 2>&1 | sed -E 's/.*\((.*)\).*/\1/' || true)"
  echo "$shot: difference from the logo $diff"
  if awk -v d="$diff" 'BEGIN { exit !(d < 0.05) }'; then
    best="$shot"
  fi
done
[ -n "$best" ] || { echo "no screenshot shows the logo at full brightness"; exit 1; }
echo "intro end-to-end: passed"
