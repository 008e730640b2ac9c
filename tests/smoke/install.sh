#!/usr/bin/env bash
# Installs the game into a scratch prefix, makes the prefix read-only and
# plays the installed program in a virtual X server as a user who owns
# nothing of it (nobody, when this runs as root): it reaches the main menu,
# Options -> Sound Off writes the sound setting into the user's folder, a
# game left through the quit menu is kept there to continue, a SIGTERM
# during the continued game ends it through the normal shut-down (saving
# it again, exit code 0), and the prefix is byte for byte what was
# installed.
#
#   install.sh <build folder> [<cmake>]
#
# Exit status: 0 passed, 77 skipped (Xvfb or xdotool not installed),
# anything else failed.
set -u

build=$1
cmake=${2:-cmake}

. "$(dirname "$0")/common.sh"
need_tools Xvfb xdotool sha256sum

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
    for pid in "$game_pid" "$xvfb_pid"; do
        if [ -n "$pid" ]; then kill "$pid" 2>/dev/null; fi
    done
    wait 2>/dev/null
    chmod -R u+w "$work" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

program_output=$work/game.out

# As whom the game runs: nobody when we are root, else ourselves (the
# prefix's modes then keep us out as well).
as_player=()
player_owner=$(id -un)
if [ "$(id -u)" -eq 0 ]; then
    id nobody >/dev/null 2>&1 || fail "there is no user nobody to play as"
    player_group=$(id -gn nobody)
    as_player=(setpriv --reuid=nobody --regid="$player_group" --clear-groups)
    player_owner=nobody
fi

# --- install, then make the prefix read-only ------------------------------
chmod 755 "$work"
prefix=$work/prefix
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail "cmake --install failed"; }
[ -x "$prefix/bin/zarnoth" ] || fail "no bin/zarnoth in the prefix"
[ -f "$prefix/share/zarnoth/Data/Shooting.gan" ] || fail "no share/zarnoth/Data in the prefix"
for name in Sound.dat Continue.dat Highscore.dat; do
    [ ! -e "$prefix/share/zarnoth/Data/$name" ] || fail "a player's $name was installed"
done
chmod -R a-w,a+rX "$prefix"
listing() { (cd "$prefix" && find . -printf '%M %p\n' | sort && find . -type f -print0 | sort -z | xargs -0 sha256sum); }
listing >"$work/before"

# --- the player's folders ---------------------------------------------------
home=$work/home
mkdir -p "$home" "$work/runtime"
chmod 700 "$work/runtime"
chown "$player_owner" "$home" "$work/runtime"
user_data=$home/data/zarnoth

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
wait_until "[ -s '$work/display' ] || ! kill -0 $xvfb_pid 2>/dev/null" 100 && [ -s "$work/display" ] ||
    { cat "$work/xvfb.log"; fail "Xvfb is installed but did not start"; }
export DISPLAY=":$(cat "$work/display")"

# Starts the installed game as the player, from a folder the player cannot
# write either.
start_game() {
    (cd / && exec "${as_player[@]}" env HOME="$home" XDG_DATA_HOME="$home/data" \
        XDG_RUNTIME_DIR="$work/runtime" DISPLAY="$DISPLAY" SDL_AUDIODRIVER=dummy \
        "$prefix/bin/zarnoth") >>"$work/game.out" 2>&1 &
    game_pid=$!
    wid=""
    find_window() {
        wid=$(xdotool search --onlyvisible --name '^Zarnoth$' 2>/dev/null | head -n 1)
        [ -n "$wid" ] || ! kill -0 "$game_pid" 2>/dev/null
    }
    wait_until find_window 150
    [ -n "$wid" ] || fail "the installed game opened no window"
    xdotool mousemove --window "$wid" 360 480
    timeout 5 xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
}

# Presses keys with a pause after each, slow enough for menus that take
# keys only once they have opened.
keys() {
    for key in "$@"; do
        xdotool key "$key"
        sleep 0.25
    done
}

# The file's first four bytes as hex ("" when there is no file).
head4() { [ -f "$1" ] && od -An -tx1 -N4 "$1" | tr -d ' \n'; }

start_game
[ -d "$user_data/Log" ] || fail "the user folder $user_data was not made with its Log"

# The title gives way to the main menu on Enter; then Options (fourth
# item), Sound Off (second).
sleep 5
keys Return
sleep 2
keys Down Down Down Return
sleep 2
keys Down Return
wait_until "[ \"\$(head4 '$user_data/Sound.dat')\" = 00000000 ]" 50 ||
    fail "Options -> Sound Off wrote no sound setting into $user_data"
[ "$(stat -c %s "$user_data/Sound.dat")" -eq 4 ] || fail "the sound setting is not 4 bytes"

# Play (the main menu comes back on Options, the item left last), stage 1;
# the quit menu (Escape), then back to the main menu (X).
sleep 2
keys Up Up Up Return
sleep 2
keys Return
sleep 4
keys Escape
sleep 1
keys x
wait_until "[ \"\$(head4 '$user_data/Continue.dat')\" = 01000000 ]" 50 ||
    fail "quitting the game kept no game to continue in $user_data"

# Continue it (the level selection opens on Continue), and end the program
# with SIGTERM while it runs: it is saved again, as on a window close.
sleep 2
keys Return
sleep 2
keys Return
wait_until "[ ! -e '$user_data/Continue.dat' ]" 50 || fail "the saved game was not continued"
sleep 1
kill -TERM "$game_pid"
wait_until "! kill -0 $game_pid 2>/dev/null" 100 || fail "the game did not end within 10 s of SIGTERM"
wait "$game_pid"
code=$?
game_pid=""
[ "$code" -eq 0 ] || fail "the game ended with exit code $code after SIGTERM"
[ "$(head4 "$user_data/Continue.dat")" = 01000000 ] ||
    fail "SIGTERM did not save the game in play"

# --- the prefix is as installed ---------------------------------------------
listing >"$work/after"
diff "$work/before" "$work/after" >"$work/changes" || { cat "$work/changes"; fail "the prefix changed"; }
if grep -q "Permission denied\|Could not" "$work/game.out"; then
    fail "the game met a file it could not write"
fi
echo "PASS: the installed game ran from a read-only prefix as $player_owner"
