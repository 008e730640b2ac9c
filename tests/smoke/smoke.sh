#!/usr/bin/env bash
# Runs one of our SDL programs in a virtual X server the way a person
# would: waits for its window (which must carry the program's icon in
# "game" mode), presses a key, clicks, starts it a second
# time (that start must end with 0 and leave the first running), and
# closes the window as a window manager does (WM_DELETE_WINDOW); the
# program must then end with exit code 0. The probe also goes fullscreen
# and back with F11 and is kept from shrinking below one frame; the game
# is also started on a second display, where it opens a window of its own.
#
#   smoke.sh probe <zarnoth_sdl_probe> <zarnoth_wm_close>
#   smoke.sh game  <zarnoth> <zarnoth_wm_close> <source folder>
#
# "probe" checks the backend closely through the probe's report (key
# codes, stylus points, the raise request, the picture on screen). "game"
# runs a copy of the real program, with its Data folder, in a scratch
# folder so that its log and saved files stay out of the build.
#
# Exit status: 0 passed, 77 skipped (Xvfb or xdotool not installed),
# anything else failed.
set -u

mode=$1
program=$2
wm_close=$3
source_dir=${4:-}

. "$(dirname "$0")/common.sh"
need_tools Xvfb xdotool

work=$(mktemp -d)
xvfb_pid=""
first_pid=""
xvfb2_pid=""
other_pid=""
gone_pid=""
gone_xvfb=""
cleanup() {
    for pid in "$first_pid" "$other_pid" "$gone_pid" "$xvfb2_pid" "$gone_xvfb" "$xvfb_pid"; do
        if [ -n "$pid" ]; then kill "$pid" 2>/dev/null; fi
    done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

program_output=$work/first.out

running() { kill -0 "$first_pid" 2>/dev/null; }
said() { grep -qx -- "$1" "$work/first.out"; }
expect_said() { wait_until "said '$1'" 50 || fail "expected the line \"$1\""; }

# --- a virtual X server on a free display (Xvfb picks the number) --------
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
if ! wait_until "[ -s '$work/display' ] || ! kill -0 $xvfb_pid 2>/dev/null" 100 ||
    [ ! -s "$work/display" ]; then
    cat "$work/xvfb.log"
    fail "Xvfb is installed but did not start"
fi
export DISPLAY=":$(cat "$work/display")"
echo "X server on $DISPLAY"

# The running instance is found through files in the runtime folder: a
# folder of this run's own keeps a game running on the desktop (or another
# test) out of it.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
# The player's files go to a folder of this run's own, not the home's.
export XDG_DATA_HOME="$work/data-home"
export SDL_AUDIODRIVER=dummy

case "$mode" in
    probe)
        title="Zarnoth Probe"
        ;;
    game)
        title="Zarnoth"
        mkdir "$work/game"
        cp "$program" "$work/game/"
        cp -r "$(dirname "$program")/Data" "$work/game/Data"
        mkdir -p "$work/game/Log"
        program="$work/game/$(basename "$program")"
        ;;
    *)
        fail "unknown mode $mode"
        ;;
esac

# --- first start: its window appears -----------------------------------
"$program" >"$work/first.out" 2>&1 &
first_pid=$!
find_window() {
    wid=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n 1)
    [ -n "$wid" ] || ! running
}
wid=""
wait_until find_window 150 || fail "no window titled \"$title\" within 15 s"

if [ -z "$wid" ]; then
    wait "$first_pid"
    code=$?
    first_pid=""
    # A game without its start screen ends at its first frame, before it
    # can be used; once the start screen is registered that is a fault.
    if [ "$mode" = game ] && ! grep -rqE 'RegisterScreen\(.*kScreenLoad' "$source_dir/src"; then
        [ "$code" -eq 0 ] || fail "the game ended by itself with exit code $code"
        echo "NOTE: no start screen is registered yet: the game ended by itself at its first"
        echo "      frame with exit code 0; its window, input, second start and close were not checked"
        exit 0
    fi
    fail "the program ended (exit code $code) before its window could be used"
fi
echo "window $wid"

# The window opens at the largest whole scale of 240 x 320 that fits the
# screen: 3x (720 x 960) on this 1280 x 1024 screen with room for a title.
eval "$(xdotool getwindowgeometry --shell "$wid")"
[ "$WIDTH" -eq 720 ] && [ "$HEIGHT" -eq 960 ] || fail "window is ${WIDTH}x${HEIGHT}, not 720x960"

# The window's icon, as a taskbar reads it: width, height, then ARGB pixels
# with an opaque centre (the ship is there).
if [ "$mode" = game ]; then
    command -v xprop >/dev/null 2>&1 || fail "xprop is not installed (scripts/deps.sh installs it)"
    icon=$(xprop -id "$wid" -notype 32c _NET_WM_ICON | sed 's/^[^=]*= *//' | tr -d ' ')
    IFS=, read -r -a words <<<"$icon"
    [ "${#words[@]}" -ge 2 ] || fail "the window has no icon (_NET_WM_ICON): $icon"
    width=${words[0]}
    height=${words[1]}
    [ "$width" -eq 64 ] && [ "$height" -eq 64 ] && [ "${#words[@]}" -eq $((2 + 64 * 64)) ] ||
        fail "the window's icon is not 64 x 64 pixels: ${width} x ${height}, ${#words[@]} words"
    centre=${words[$((2 + 32 * 64 + 32))]}
    [ $((centre >> 24)) -eq 255 ] || fail "the window's icon is not opaque in its centre ($centre)"
    echo "window icon ${width}x${height}"
fi

# There is no window manager here to give the window the focus on map.
xdotool mousemove --window "$wid" 360 480
timeout 5 xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"

if [ "$mode" = probe ]; then
    expect_said "shown 720x960"
    # The picture: quadrants red, green, blue, white inside a black border,
    # each frame pixel a 3 x 3 block.
    if command -v import >/dev/null 2>&1; then
        check_picture() {
            import -window "$wid" "$work/shot.png" || fail "cannot take a screenshot"
            expect_pixels "$work/shot.png" "screen $1" "180 240 #FF0000" "540 240 #00FF00" \
                "180 720 #0000FF" "540 720 #FFFFFF" "1 1 #000000" "718 958 #000000" "12 12 #FF0000"
        }
        check_picture ""
        # Unmapped and mapped again, the window has lost its pixels; the
        # frame, the same as before, must be sent again whole.
        xdotool windowunmap --sync "$wid"
        xdotool windowmap --sync "$wid"
        xdotool windowfocus "$wid" 2>/dev/null || true
        sleep 0.5
        check_picture "(after the window was mapped again)"
    fi
    # F11 without a window manager: the window itself covers the screen,
    # and the frame is placed for that size (3x, centred on 1280 x 1024),
    # then it is back where it was.
    xdotool key F11
    wait_until "xdotool getwindowgeometry --shell $wid | grep -qx WIDTH=1280" 50 ||
        fail "F11 did not make the window cover the screen"
    if command -v import >/dev/null 2>&1; then
        sleep 0.5
        import -window root "$work/full.png" || fail "cannot take a screenshot"
        expect_pixels "$work/full.png" fullscreen "460 272 #FF0000" "820 272 #00FF00" \
            "460 752 #0000FF" "820 752 #FFFFFF" "279 500 #000000" "1000 500 #000000"
    fi
    xdotool key F11
    wait_until "xdotool getwindowgeometry --shell $wid | grep -qx WIDTH=720" 50 ||
        fail "the second F11 did not bring the window back"
    # Nothing keeps the window from shrinking here but the game itself.
    xdotool windowsize "$wid" 100 100
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    [ "$WIDTH" -ge 240 ] && [ "$HEIGHT" -ge 320 ] || fail "the window shrank to ${WIDTH}x${HEIGHT}"
    xdotool windowsize "$wid" 720 960
    xdotool windowfocus "$wid"

    # Keys arrive by their key codes.
    xdotool key x
    expect_said "key down 78"
    expect_said "key up 78"
    xdotool key Return
    expect_said "key down d"
    xdotool key Escape
    expect_said "key down 1b"
    # The mouse is the stylus, in 240 x 320 client pixels; it moves the
    # stylus only while the button is down.
    xdotool mousemove --window "$wid" 301 451 mousedown 1
    expect_said "stylus down 100 150"
    xdotool mousemove --window "$wid" 200 300
    expect_said "stylus move 66 100"
    xdotool mouseup 1
    expect_said "stylus up 66 100"
else
    xdotool key Right
    xdotool mousemove --window "$wid" 360 30 click 1
    sleep 1
    running || fail "the game ended after a key and a click"
fi

# --- second start: asks the first to come to the front, ends with 0 ----
timeout 20 "$program" >"$work/second.out" 2>&1
code=$?
[ "$code" -eq 0 ] || { cat "$work/second.out"; fail "the second start ended with $code"; }
running || fail "the first instance ended when the second started"
if [ "$mode" = probe ]; then
    grep -qx "other instance" "$work/second.out" || fail "the second start did not find the first"
    expect_said "raised"
fi
[ "$(xdotool search --onlyvisible --name "^${title}\$" | wc -l)" -eq 1 ] ||
    fail "there is more than one window titled \"$title\""
if [ "$mode" = game ]; then
    grep -qx "Zarnoth is already running; brought it to the front" "$work/second.out" ||
        fail "the second start did not say that it handed over"
fi

# --- a start on another display: a game of its own there ---------------
if [ "$mode" = game ]; then
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display2" 2>"$work/xvfb2.log" &
    xvfb2_pid=$!
    wait_until "[ -s '$work/display2' ]" 100 || fail "the second Xvfb did not start"
    other=":$(cat "$work/display2")"
    DISPLAY=$other "$program" --fullscreen --scale 2 >"$work/other.out" 2>&1 &
    other_pid=$!
    other_wid=""
    find_other() {
        other_wid=$(DISPLAY=$other xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n 1)
        [ -n "$other_wid" ] || ! kill -0 "$other_pid" 2>/dev/null
    }
    wait_until find_other 150
    [ -n "$other_wid" ] || { cat "$work/other.out"; fail "no window of its own on the second display"; }
    # It starts covering the screen; F11 gives the window of twice the frame.
    eval "$(DISPLAY=$other xdotool getwindowgeometry --shell "$other_wid")"
    [ "$WIDTH" -eq 1280 ] && [ "$HEIGHT" -eq 1024 ] ||
        fail "--fullscreen opened ${WIDTH}x${HEIGHT}, not the whole 1280x1024 screen"
    DISPLAY=$other xdotool windowfocus "$other_wid"
    DISPLAY=$other xdotool key F11
    wait_until "DISPLAY=$other xdotool getwindowgeometry --shell $other_wid | grep -qx WIDTH=480" 50 ||
        fail "F11 after --fullscreen --scale 2 did not give a 480x640 window"
    eval "$(DISPLAY=$other xdotool getwindowgeometry --shell "$other_wid")"
    [ "$HEIGHT" -eq 640 ] || fail "--scale 2 opened ${WIDTH}x${HEIGHT}, not 480x640"
    DISPLAY=$other "$wm_close" "$other_wid" || fail "could not close the second display's game"
    wait_until "! kill -0 $other_pid 2>/dev/null" 100 || fail "the second display's game did not end"
    wait "$other_pid"
    code=$?
    other_pid=""
    [ "$code" -eq 0 ] || fail "the second display's game ended with $code"
    running || fail "the first game ended when another display's game did"
fi

# --- close as a window manager does ------------------------------------
"$wm_close" "$wid" || fail "could not send WM_DELETE_WINDOW"
wait_until "! running" 100 || fail "the program did not end within 10 s of WM_DELETE_WINDOW"
wait "$first_pid"
code=$?
first_pid=""
[ "$code" -eq 0 ] || fail "the program ended with exit code $code after the close request"
if [ "$mode" = probe ]; then
    said "close" || fail "the close request did not arrive as a close command"
    said "exit 0" || fail "the probe did not end through its quit message"
    # The probe draws on every idle pass; presenting holds it to 60 frames
    # a second (one frame of slack for where the count starts).
    read -r frames ms <<<"$(sed -n 's/^frames \([0-9]*\) in \([0-9]*\)$/\1 \2/p' "$work/first.out")"
    [ -n "$frames" ] || fail "the probe did not count its frames"
    [ $((frames * 1000)) -le $((ms * 60 + 2000)) ] ||
        fail "$frames frames presented in $ms ms: faster than 60 a second"
    echo "$frames frames in $ms ms"
fi

# --- the X server goes away during play: the game ends -----------------
# Xlib ends the process from inside a call; nothing of the game may be left
# waiting (its sound threads no longer run then).
if [ "$mode" = game ]; then
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/gone-display" 2>/dev/null &
    gone_xvfb=$!
    wait_until "[ -s '$work/gone-display' ]" 100 || fail "a second Xvfb did not start"
    gone=":$(cat "$work/gone-display")"
    mkdir -m 700 "$work/gone-runtime"
    DISPLAY=$gone XDG_RUNTIME_DIR="$work/gone-runtime" "$program" >"$work/gone.out" 2>&1 &
    gone_pid=$!
    gone_wid=""
    find_gone() {
        gone_wid=$(DISPLAY=$gone xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n 1)
        [ -n "$gone_wid" ] || ! kill -0 "$gone_pid" 2>/dev/null
    }
    wait_until find_gone 150
    [ -n "$gone_wid" ] || { cat "$work/gone.out"; fail "no window on the display that goes away"; }
    # Past the title and the menus into stage 1, with its music playing.
    for _ in 1 2 3; do
        sleep 2
        DISPLAY=$gone xdotool key --window "$gone_wid" Return 2>/dev/null || true
    done
    sleep 2
    kill "$gone_xvfb"
    wait "$gone_xvfb" 2>/dev/null || true
    wait_until "! kill -0 $gone_pid 2>/dev/null" 100 || {
        kill -9 "$gone_pid"
        cat "$work/gone.out"
        fail "the game did not end within 10 s of its X server going away"
    }
fi
echo "PASS: $mode"
