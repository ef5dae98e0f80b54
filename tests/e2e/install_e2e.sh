#!/usr/bin/env bash
# The installed game: installs the build into a staging folder, validates the desktop
# entry and the metainfo, starts the staged program by its desktop entry's command with
# a scratch HOME, chooses a language and a name, and checks that everything the game
# wrote is in that HOME's data folder and nothing in the staged install; a second start
# finds the player again. Last, the Debian package is built and its files listed.
# usage: install_e2e.sh <build folder>
set -euo pipefail
build="$1"
# The scratch folder and the game's runs; the staged install brings its own archives.
source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
stage="$work/stage"

DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
expected=(
  usr/bin/zorlith
  usr/share/zorlith/zorlith_data/gfx.jvd
  usr/share/zorlith/zorlith_data/sound.jvd
  usr/share/zorlith/zorlith_data/levels.jvd
  usr/share/applications/org.zorlith.Zorlith.desktop
  usr/share/metainfo/org.zorlith.Zorlith.metainfo.xml
)
for size in 48 64 128 256; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/zorlith.png")
done
for f in "${expected[@]}"; do
  [ -e "$stage/$f" ] || { echo "not installed: $f"; exit 1; }
done
for size in 48 64 128 256; do
  got="$(identify -format '%wx%h' "$stage/usr/share/icons/hicolor/${size}x${size}/apps/zorlith.png")"
  [ "$got" = "${size}x${size}" ] || { echo "the ${size} pixel icon is $got"; exit 1; }
done
desktop-file-validate "$stage/usr/share/applications/org.zorlith.Zorlith.desktop"
appstreamcli validate --no-net "$stage/usr/share/metainfo/org.zorlith.Zorlith.metainfo.xml"

# Started as the desktop would: the entry's command found in PATH, from a folder that
# holds no game data, with a HOME of its own. The staged program lies elsewhere than the
# prefix it was installed for, so it finds its data relative to its own folder.
command="$(sed -n 's/^Exec=//p' "$stage/usr/share/applications/org.zorlith.Zorlith.desktop")"
export PATH="$stage/usr/bin:$PATH"
export HOME="$work/home"
unset XDG_DATA_HOME
mkdir -p "$HOME" "$work/elsewhere"
cd "$work/elsewhere"
user="$HOME/.local/share/zorlith"
find "$stage" -printf '%p %s %T@\n' | sort > "$work/stage-before"

fail() { game_failed "$1"; }
# Starts the program by the desktop entry's command and waits for its window.
start_installed() {
  start_game $command
  game_window >/dev/null || fail "no game window"
}
shots="$user"
source "$root/tests/e2e/e2e_input.sh"
# Clicks Exit game in the main menu until the game ends (earlier clicks cut the intro short).
exit_game() {
  for _ in $(seq 1 40); do
    kill -0 "$pid" 2>/dev/null || return 0
    click 320 331
    sleep 0.3
  done
}

# A click cuts the intro's hold short; the language choice follows however long a slow
# machine takes to start, so SVENSKA is clicked until the choice is stored.
start_installed
for _ in $(seq 1 30); do
  click 400 235
  [ -e "$user/language.dat" ] && break
  sleep 0.4
done
wait_for "$user/language.dat" "language choice"
sleep 1
xdotool type --delay 80 "Kim"
key Return
wait_for "$user/players.cfg" "name entry"
wait_until_still
key F8
wait_for "$user/qel00.tga" "screenshot"
exit_game
finish_game 150

for f in language.dat players.cfg sound.cfg log.dat qel00.tga; do
  [ -e "$user/$f" ] || { echo "no $f in $user"; exit 1; }
done
grep -q Kim "$user/players.cfg" || { echo "players.cfg lacks the name"; exit 1; }
[ -z "$(ls -A "$work/elsewhere")" ] || { echo "the game wrote into the folder it was started in"; exit 1; }
find "$stage" -printf '%p %s %T@\n' | sort > "$work/stage-after"
diff "$work/stage-before" "$work/stage-after" || { echo "the game wrote into its install"; exit 1; }

# Again: the player is kept, so the intro leads to the main menu and Exit game ends it.
start_installed
exit_game
finish_game 150
grep -q Kim "$user/players.cfg" || { echo "the player was lost"; exit 1; }

# A changed installed archive still stops the game before any window opens.
printf 'x' >> "$stage/usr/share/zorlith/zorlith_data/levels.jvd"
start_game env -u DISPLAY -u WAYLAND_DISPLAY $command
finish_game 200 255

# The Debian package.
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null)
deb="$(ls "$work"/package/zorlith_*.deb)"
listing="$(dpkg-deb -c "$deb")"
for f in "${expected[@]}"; do
  grep -q "\./$f\$" <<<"$listing" || { echo "the package lacks $f"; exit 1; }
done
depends="$(dpkg-deb -f "$deb" Depends)"
echo "package depends: $depends"
for lib in libsdl2 libopenmpt libvorbisfile libjpeg62-turbo libpixman-1; do
  grep -q "$lib" <<<"$depends" || { echo "the package does not depend on $lib"; exit 1; }
done
echo "install end-to-end: passed"
