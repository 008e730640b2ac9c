#!/usr/bin/env bash
# Starts the real program in ways that must end at once, each with its exit
# code and what it says: the command line's --help and --version, a wrong
# option or value, no display, no content, a damaged stage file (which
# leaves the saved game as it was, byte for byte). There is no display here at all
# (DISPLAY and WAYLAND_DISPLAY unset, no SDL_VIDEODRIVER), so no message box
# can wait for a click.
#
#   start.sh <zarnoth>
#
# Exit status: 0 passed, anything else failed.
set -u

program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/game" "$work/alone/bin" "$work/empty" "$work/runtime"
chmod 700 "$work/runtime"
cp "$program" "$work/game/zarnoth"
cp -r "$(dirname "$program")/Data" "$work/game/Data"
cp "$program" "$work/alone/bin/zarnoth"

failed=0
# check <what> <program> <exit code> <stdout|stderr> <text it holds> [arguments...]
check() {
    local what=$1 exe=$2 want=$3 stream=$4 text=$5
    shift 5
    # Each start ends at once; the bound only stops a hang, and is wide
    # because a sanitizer build on a busy machine once took over 20 s to end.
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
        XDG_DATA_HOME="$work/data-home" XDG_RUNTIME_DIR="$work/runtime" SDL_AUDIODRIVER=dummy \
        timeout 90 "$exe" "$@" >"$work/stdout" 2>"$work/stderr"
    local code=$?
    if [ "$code" -ne "$want" ]; then
        echo "FAIL: $what: exit code $code, not $want"
        failed=1
    elif ! grep -qF -- "$text" "$work/$stream"; then
        echo "FAIL: $what: $stream does not say \"$text\""
        failed=1
    else
        echo "ok: $what"
        return
    fi
    echo "--- stdout:"; cat "$work/stdout"
    echo "--- stderr:"; cat "$work/stderr"
}

game=$work/game/zarnoth
check "--help" "$game" 0 stdout "Usage: zarnoth [OPTION]..." --help
check "-V" "$game" 0 stdout "zarnoth 1.0.0" -V
check "an unknown option" "$game" 2 stderr "zarnoth: unrecognized option '--frobnicate'" --frobnicate
check "the usage after a mistake" "$game" 2 stderr "Usage: zarnoth [OPTION]..." --frobnicate
check "a scale too large" "$game" 2 stderr "--scale takes a whole number from 1 to 8, not '9'" --scale 9
check "no display" "$game" 1 stderr \
    "zarnoth: cannot open the game's window: there is no display to show it on"
check "--data without Data" "$game" 1 stderr \
    "cannot find the game's content: there is no Data folder in $work/empty" --data "$work/empty"
check "no Data beside the program nor installed" "$work/alone/bin/zarnoth" 1 stderr \
    "cannot find the game's content: there is no Data folder in $work/alone/bin, $work/alone/share/zarnoth"

# A stage file cut short: the program ends before it touches the player's
# files, and the saved game is still there byte for byte.
mkdir -p "$work/bad" "$work/user"
cp -r "$work/game/Data" "$work/bad/Data"
head -c 100 "$work/game/Data/Game.stg" >"$work/bad/Data/Game.stg"
printf '\001\000\000\000saved game' >"$work/user/Continue.dat"
cp "$work/user/Continue.dat" "$work/saved"
check "a damaged stage file" "$game" 1 stderr \
    "cannot read the game's content in $work/bad: Data/Game.stg: damaged: not a stage file the game can read" \
    --data "$work/bad" --user "$work/user"
if ! cmp -s "$work/saved" "$work/user/Continue.dat"; then
    echo "FAIL: a damaged stage file: the saved game changed"
    failed=1
fi

[ "$failed" -eq 0 ] && echo "PASS"
exit "$failed"
