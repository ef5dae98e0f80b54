#!/usr/bin/env bash
# What the window itself shows (not the frame read back): screen captures over the
# intro must find the logo scaled into the letterbox with the bars black around it,
# also while the held logo is a still frame that is not presented again.
# usage: window_e2e.sh <zorlith binary> <zorlith_data folder>
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh" "$@"

start_game
game_window >/dev/null || game_failed "no game window"

read -r sw sh < <(xdotool getdisplaygeometry)
# The letterbox: the 640 x 480 frame as large as fits, centred.
read -r fw fh fx fy < <(awk -v w="$sw" -v h="$sh" 'BEGIN {
  if (w * 480 > h * 640) { fh = h; fw = int(h * 640 / 480) } else { fw = w; fh = int(w * 480 / 640) }
  print fw, fh, int((w - fw) / 2), int((h - fh) / 2) }')

unzip -p zorlith_data/gfx.jvd qel_logo.jpg > logo.jpg
# Brightest value (0..1) in a region of a capture; an empty region counts as black.
brightest() {
  local w="$2" h="$3"
  if [ "$w" -le 0 ] || [ "$h" -le 0 ]; then echo 0; return; fi
  convert "$1" -crop "${w}x${h}+$4+$5" +repage -colorspace Gray -format '%[fx:maxima]' info:
}
# The logo is held for two seconds after a one-second fade; the screen is captured and
# compared until a capture shows it (at most 40), which covers the hold however slowly
# the program starts.
found=""
for _ in $(seq 1 40); do
  sleep 0.4
  shot="shot.png"
  import -window root "$shot"
  convert "$shot" -crop "${fw}x${fh}+${fx}+${fy}" +repage -resize '640x480!' frame.png
  diff="$(compare -metric RMSE frame.png logo.jpg null: 2>&1 | sed -E 's/.*\((.*)\).*/\1/' || true)"
  bars="$(brightest "$shot" "$fx" "$sh" 0 0) $(brightest "$shot" "$((sw - fx - fw))" "$sh" "$((fx + fw))" 0)"
  bars="$bars $(brightest "$shot" "$sw" "$fy" 0 0) $(brightest "$shot" "$sw" "$((sh - fy - fh))" 0 "$((fy + fh))")"
  echo "capture: difference from the logo $diff, brightest in the bars: $bars"
  if awk -v d="$diff" -v b="$bars" 'BEGIN { split(b, v, " "); for (i in v) if (v[i] > 0.02) exit 1; exit !(d < 0.06) }'; then
    found="$shot"
    break
  fi
done
xdotool search --name '^Zorlith$' key Escape 2>/dev/null || true
finish_game 100
[ -n "$found" ] || { echo "no capture shows the logo in the letterbox with black bars"; exit 1; }
echo "window end-to-end: passed"
