#!/usr/bin/env bash
# What a program costs on its menus and in a game: runs it under its own Xvfb at
# 1920 x 1080, drives it as a new player would, and for HOLD seconds on each screen
# measures the CPU it uses (all its threads, from /proc), its presents per second, the
# CPU per present and the X server's CPU meanwhile; at the end of each run its peak RSS
# and the time from its start to its first present. Given a peer, runs the two in turn,
# ROUNDS times, and prints each figure's range and the ratios of the two, as a table.
#
# usage: bench/menu_cpu.sh PROGRAM [PEER [PEER_ARG...]]
#   MODES=what is measured, in this order, in each run (default "menu play still"):
#     menu   the main menu at rest, the mouse still
#     play   in a game, aiming: the mouse sweeps to and fro over the field
#     still  in a game, the mouse still
#   ROUNDS=runs of each program, alternating (default 1)
#   SETTLE=seconds on each screen before it is measured (default 3)
#   HOLD=seconds measured (default 10)
#   SHOTS=a folder for a screenshot of each screen measured, to check what it showed
# Driven programs: the game (named zorlith: each run starts in a scratch folder with a
# copy of the archives beside PROGRAM, so it shows the intro, the language choice and
# the name entry before the main menu, then Play) and Debian's frozen-bubble (each run
# with a fresh HOME; Return twice starts a one-player game of the default level set; it
# aims only with the keys, so play holds Left and Right in turn). Any other program is
# only measured on the screen it shows SETTLE + 5 seconds after its start (menu).
# Measure Release builds: the present counter is preloaded, which sanitizer builds refuse.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
modes="${MODES:-menu play still}"
rounds="${ROUNDS:-1}"
settle="${SETTLE:-3}"
hold="${HOLD:-10}"
[ $# -ge 1 ] || { sed -n '2,24p' "$0"; exit 2; }
for mode in $modes; do
  case "$mode" in menu|play|still) ;; *) echo "unknown mode $mode"; exit 2 ;; esac
done
program="$(realpath "$1")"; shift
[ -z "${SHOTS:-}" ] || { mkdir -p "$SHOTS"; SHOTS="$(realpath "$SHOTS")"; }
peer=""
if [ $# -ge 1 ]; then
  peer="$(command -v "$1" || command -v "/usr/games/$1" || realpath "$1")"; shift
fi
peer_args=("$@")

scratch="$(mktemp -d /tmp/zl_menu_cpu_XXXXXX)"
xvfb_pid=""
pid=""
cleanup() {
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
  echo "$1"
  exit 1
}

cc -O2 -shared -fPIC -o "$scratch/present_counter.so" "$here/present_counter.c" -ldl

exec 3> "$scratch/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 1 50); do [ -s "$scratch/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$scratch/display")"
# Game coordinates to the screen, clicks and keys held for a game step, as the
# end-to-end tests drive the game.
source "$here/../tests/e2e/e2e_input.sh"

tick="$(getconf CLK_TCK)"
# utime + stime of the whole process (every thread), in clock ticks.
cpu_ticks() { sed -E 's/^.*\) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }
# The counter file: presents, then the wall-clock time of the first one (ns).
counter_read() { od -An -t d8 -N 16 "$counter" | awk '{ print $1, $2 }'; }
presents() { counter_read | awk '{ print $1 }'; }
alive() { kill -0 "$pid" 2>/dev/null || fail "$name: exited early ($(tail -3 "$out" | tr '\n' ' '))"; }

# Waits up to 30 s for a window named like $1 and prints its id.
window_named() {
  local id
  for _ in $(seq 1 300); do
    alive
    id="$(xdotool search --name "$1" 2>/dev/null | head -1 || true)"
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  fail "$name: no window named $1"
}

# Waits up to 20 s until no present for a second: a screen at rest presents nothing.
wait_at_rest() {
  local last now
  last="$(presents)"
  for _ in $(seq 1 20); do
    sleep 1
    now="$(presents)"
    [ "$now" = "$last" ] && return 0
    last="$now"
  done
  echo "$name: still presenting after 20 s; measured anyway"
}

# measure MODE: HOLD seconds of the running program; prints one line and appends
# "round mode who cpu presents/s xcpu" to the results.
measure() {
  local c0 c1 x0 x1 p0 p1
  alive
  c0="$(cpu_ticks "$pid")"; x0="$(cpu_ticks "$xvfb_pid")"; p0="$(presents)"
  sleep "$hold"
  alive
  c1="$(cpu_ticks "$pid")"; x1="$(cpu_ticks "$xvfb_pid")"; p1="$(presents)"
  [ -n "${SHOTS:-}" ] && import -window root "$SHOTS/$round-$1-$name.png"
  awk -v r="$round" -v m="$1" -v w="$who" -v c0="$c0" -v c1="$c1" -v x0="$x0" -v x1="$x1" \
      -v p0="$p0" -v p1="$p1" -v t="$tick" -v h="$hold" 'BEGIN {
    printf "%d %s %s %.3f %.1f %.3f\n", r, m, w, (c1 - c0) / t / h, (p1 - p0) / h, (x1 - x0) / t / h }' \
    | tee -a "$scratch/results" | awk -v n="$name" '{
    per = $5 > 0 ? sprintf("%.1f ms", $4 / $5 * 1000) : "-"
    printf "  %-6s %-14s CPU %.3f cores   presents %5.1f/s   CPU per present %-9s X server %.3f cores\n",
      $2, n, $4, $5, per, $6 }'
}

# Runs $1 (aim_zorlith or aim_peer) over and over in the background until stop_aim.
start_aim() {
  rm -f "$scratch/stop_aim"
  ( while [ ! -e "$scratch/stop_aim" ]; do "$1"; done ) &
  aim_pid=$!
}
stop_aim() {
  touch "$scratch/stop_aim"
  wait "$aim_pid" 2>/dev/null || true
}

# The game: one sweep of the mouse across the field and back, a move a frame; the
# moves are worked out once, so that little else runs while the game is measured.
sweep=()
aim_zorlith() {
  local x
  if [ ${#sweep[@]} -eq 0 ]; then
    for x in $(seq 170 6 470) $(seq 470 -6 170); do
      # shellcheck disable=SC2207 # to_screen prints the two coordinates
      sweep+=(mousemove $(to_screen "$x" 250) sleep 0.016)
    done
  fi
  xdotool "${sweep[@]}"
}
to_menu_zorlith() {
  window_named '^Zorlith$' >/dev/null
  # A click cuts the intro's hold short; ENGLISH is clicked until the choice is stored.
  for _ in $(seq 1 30); do
    alive
    click 240 235
    [ -e zorlith_data/language.dat ] && break
    sleep 0.4
  done
  wait_for zorlith_data/language.dat "$name: language choice"
  sleep 1
  xdotool type --delay 80 "Kim"
  key Return
  wait_for zorlith_data/players.cfg "$name: name entry"
  xdotool mousemove $(to_screen 560 420)
  wait_at_rest
}
to_game_zorlith() {
  click 320 115  # Play
  xdotool mousemove $(to_screen 320 250)
  sleep 1
}

# frozen-bubble turns its launcher with the keys only.
aim_peer() {
  xdotool keydown Left sleep 0.5 keyup Left keydown Right sleep 1 keyup Right \
    keydown Left sleep 0.5 keyup Left
}
to_menu_peer() {
  local window
  window="$(window_named '^Frozen-Bubble')"
  xdotool mousemove 600 460 windowfocus "$window"
}
to_game_peer() {
  key Return  # Start 1p game
  sleep 1
  key Return  # Play default levelset
  sleep 1
}

# run WHO DRIVER PROGRAM [ARG...]: one run of a program through the modes.
run() {
  who="$1"; local driver="$2"; shift 2
  name="$(basename "$1")"
  [ "$driver" = other ] && [ "$modes" != menu ] && fail "$name: only its menu can be measured (MODES=menu)"
  local dir="$scratch/run_$who$round"
  mkdir -p "$dir/home"
  counter="$scratch/$who.count"
  out="$scratch/$who.out"
  head -c 16 /dev/zero > "$counter"
  if [ "$driver" = zorlith ]; then
    mkdir "$dir/zorlith_data"
    cp "$(dirname "$1")"/zorlith_data/*.jvd "$dir/zorlith_data/"
  fi
  cd "$dir"
  local start_ns; start_ns="$(date +%s%N)"
  HOME="$dir/home" SDL_AUDIODRIVER=dummy PRESENT_COUNTER_FILE="$counter" \
    LD_PRELOAD="$scratch/present_counter.so" "$@" >"$out" 2>&1 &
  pid=$!
  case "$driver" in
    zorlith) to_menu_zorlith ;;
    peer) to_menu_peer ;;
    *) sleep 5 ;;
  esac
  local in_game=""
  for mode in $modes; do
    if [ "$mode" != menu ] && [ -z "$in_game" ]; then
      "to_game_$driver"
      in_game=1
    fi
    if [ "$mode" = play ]; then
      start_aim "aim_$driver"
      sleep "$settle"
      measure play
      stop_aim
    else
      sleep "$settle"
      measure "$mode"
    fi
  done
  local first hwm
  read -r _ first < <(counter_read)
  hwm="$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")"
  awk -v f="$first" -v s="$start_ns" -v m="$hwm" -v n="$name" 'BEGIN {
    printf "  %s: peak RSS %d MB, first present %s\n", n, m / 1024,
      (f > 0 ? sprintf("%.3f s after its start", (f - s) / 1e9) : "none") }'
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=""
  cd "$scratch"
}

driver_of() {
  case "$(basename "$1")" in
    zorlith*) echo zorlith ;;
    frozen-bubble) echo peer ;;
    *) echo other ;;
  esac
}

echo "Xvfb $DISPLAY 1920x1080, $rounds round(s) of: $modes; settle ${settle} s, hold ${hold} s"
for round in $(seq 1 "$rounds"); do
  echo "round $round"
  run a "$(driver_of "$program")" "$program"
  [ -n "$peer" ] && run b "$(driver_of "$peer")" "$peer" "${peer_args[@]}"
done

# Each figure's range over the rounds, and the range of the per-round ratios.
echo
awk -v a="$(basename "$program")" -v b="${peer:+$(basename "$peer")}" -v modes="$modes" '
  function range(lo, hi, unit, fmt) {
    if (lo == "") return "-"
    return (sprintf(fmt, lo) == sprintf(fmt, hi) ? sprintf(fmt, lo) : sprintf(fmt "-" fmt, lo, hi)) unit
  }
  function note(k, v) {
    if (!(k in lo) || v < lo[k]) lo[k] = v
    if (!(k in hi) || v > hi[k]) hi[k] = v
  }
  { cpu[$1, $2, $3] = $4; fps[$1, $2, $3] = $5; x[$1, $2, $3] = $6; if ($1 > n) n = $1 }
  END {
    split("menus at rest|aiming in a game (mouse sweeping)|in a game, mouse still", title, "|")
    split("menu play still", key, " ")
    for (i = 1; i <= 3; ++i) label[key[i]] = title[i]
    printf "| measured, %d round(s) | %s | %s | ratio |\n| --- | --- | --- | --- |\n", n, a, b == "" ? "-" : b
    m = split(modes, list, " ")
    for (j = 1; j <= m; ++j) {
      mode = list[j]
      split("", lo); split("", hi)
      for (r = 1; r <= n; ++r) {
        for (w = 0; w < 2; ++w) {
          who = w ? "b" : "a"
          if (!((r, mode, who) in cpu)) continue
          note("cpu" who, cpu[r, mode, who]); note("fps" who, fps[r, mode, who]); note("x" who, x[r, mode, who])
          if (fps[r, mode, who] > 0) note("per" who, cpu[r, mode, who] / fps[r, mode, who] * 1000)
        }
        if ((r, mode, "b") in cpu) {
          if (cpu[r, mode, "b"] > 0) note("cpur", cpu[r, mode, "a"] / cpu[r, mode, "b"])
          if (fps[r, mode, "b"] > 0) note("fpsr", fps[r, mode, "a"] / fps[r, mode, "b"])
          if (fps[r, mode, "a"] > 0 && fps[r, mode, "b"] > 0 && cpu[r, mode, "b"] > 0)
            note("perr", (cpu[r, mode, "a"] / fps[r, mode, "a"]) / (cpu[r, mode, "b"] / fps[r, mode, "b"]))
          if (x[r, mode, "b"] > 0) note("xr", x[r, mode, "a"] / x[r, mode, "b"])
        }
      }
      printf "| %s, CPU | %s | %s | %s |\n", label[mode], range(lo["cpua"], hi["cpua"], " cores", "%.3f"),
        range(lo["cpub"], hi["cpub"], " cores", "%.3f"), range(lo["cpur"], hi["cpur"], "", "%.2f")
      printf "| %s, presents per second | %s | %s | %s |\n", label[mode], range(lo["fpsa"], hi["fpsa"], "", "%.1f"),
        range(lo["fpsb"], hi["fpsb"], "", "%.1f"), range(lo["fpsr"], hi["fpsr"], "", "%.2f")
      printf "| %s, CPU per present | %s | %s | %s |\n", label[mode], range(lo["pera"], hi["pera"], " ms", "%.1f"),
        range(lo["perb"], hi["perb"], " ms", "%.1f"), range(lo["perr"], hi["perr"], "", "%.2f")
      printf "| %s, X server CPU | %s | %s | %s |\n", label[mode], range(lo["xa"], hi["xa"], " cores", "%.3f"),
        range(lo["xb"], hi["xb"], " cores", "%.3f"), range(lo["xr"], hi["xr"], "", "%.2f")
    }
  }' "$scratch/results"
