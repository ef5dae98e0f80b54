#!/usr/bin/env bash
# What a program costs while its screen is held still: runs it under its own Xvfb at
# 1920 x 1080, lets it settle, then for HOLD seconds measures the CPU it uses (all its
# threads, from /proc), its presents per second, and at the end its peak RSS and the
# time from its start to its first present. Given a second program, measures that one
# the same way under the same server and prints the ratio of the two CPU figures.
#
# usage: bench/menu_cpu.sh PROGRAM [PEER [PEER_ARG...]]
#   SETTLE=seconds before measuring (default 8: past the game's intro)
#   HOLD=seconds measured (default 10)
# PROGRAM runs from its own folder (the game's build folder, which holds zorlith_data).
# Measure Release builds: the present counter is preloaded, which sanitizer builds refuse.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
settle="${SETTLE:-8}"
hold="${HOLD:-10}"
[ $# -ge 1 ] || { sed -n '2,12p' "$0"; exit 2; }
program="$(realpath "$1")"; shift

scratch="$(mktemp -d /tmp/zl_menu_cpu_XXXXXX)"
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

cc -O2 -shared -fPIC -o "$scratch/present_counter.so" "$here/present_counter.c" -ldl

exec 3> "$scratch/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 1 50); do [ -s "$scratch/display" ] && break; sleep 0.1; done
display=":$(head -1 "$scratch/display")"

tick="$(getconf CLK_TCK)"
# utime + stime of the whole process (every thread), in clock ticks.
cpu_ticks() { sed -E 's/^.*\) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }
# The counter file: presents, then the wall-clock time of the first one (ns).
counter_read() { od -An -t d8 -N 16 "$1" | awk '{ print $1, $2 }'; }

# measure NAME PROGRAM [ARG...]: prints one line and sets CPU to its cores used.
measure() {
  local name="$1"; shift
  local counter="$scratch/$name.count"
  head -c 16 /dev/zero > "$counter"
  local start_ns; start_ns="$(date +%s%N)"
  ( cd "$(dirname "$1")" && DISPLAY="$display" SDL_AUDIODRIVER=dummy PRESENT_COUNTER_FILE="$counter" \
      LD_PRELOAD="$scratch/present_counter.so" exec "$@" >"$scratch/$name.out" 2>&1 ) &
  local pid=$!
  sleep "$settle"
  kill -0 "$pid" 2>/dev/null || { echo "$name: exited early"; cat "$scratch/$name.out"; exit 1; }
  local c0 p0 p1 c1 first
  c0="$(cpu_ticks "$pid")"; read -r p0 first < <(counter_read "$counter")
  sleep "$hold"
  c1="$(cpu_ticks "$pid")"; read -r p1 first < <(counter_read "$counter")
  local hwm; hwm="$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")"
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 1 30); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  CPU="$(awk -v a="$c0" -v b="$c1" -v t="$tick" -v h="$hold" 'BEGIN { printf "%.3f", (b - a) / t / h }')"
  local fps first_s
  fps="$(awk -v a="$p0" -v b="$p1" -v h="$hold" 'BEGIN { printf "%.1f", (b - a) / h }')"
  first_s="$(awk -v f="$first" -v s="$start_ns" 'BEGIN { if (f > 0) printf "%.3f s", (f - s) / 1e9; else print "none" }')"
  printf '%-10s CPU %s cores   presents %s/s   peak RSS %d MB   first present %s\n' \
    "$name" "$CPU" "$fps" "$((hwm / 1024))" "$first_s"
}

echo "Xvfb $display 1920x1080, settle ${settle} s, hold ${hold} s"
measure program "$program"
ours="$CPU"
if [ $# -ge 1 ]; then
  peer="$(command -v "$1" || realpath "$1")"; shift
  measure peer "$peer" "$@"
  awk -v a="$ours" -v b="$CPU" 'BEGIN { if (b > 0) printf "ratio program / peer: %.2f\n", a / b; else print "ratio: peer used no CPU" }'
fi
