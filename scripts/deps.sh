# Installs the Debian packages Zarnoth needs when any is missing.
# Sourced by scripts/play (zarnoth_install_deps play) and scripts/test
# (zarnoth_install_deps test).

# Building the game and its data, and playing it.
zarnoth_play_packages="cmake ninja-build g++ pkg-config libsdl2-dev libstb-dev fonts-dejavu-core"
# Everything the test command runs besides: the test and benchmark
# libraries, clang for the fuzzers, clang-format and clang-tidy for the
# static checks, the virtual X server and its tools for the smoke tests,
# the validators of the installed desktop files, what the Debian
# package is built with, and for the web build Emscripten, its optimiser's
# JavaScript modules, the Ogg Vorbis encoder of the page's music and the
# browser the web tests drive (npm fetches only the driver, puppeteer-core;
# a machine with its own node and npm keeps them).
zarnoth_test_packages="$zarnoth_play_packages libgtest-dev libgmock-dev libbenchmark-dev \
clang libclang-rt-14-dev clang-format clang-tidy libx11-dev xvfb xdotool x11-utils imagemagick \
desktop-file-utils appstream dpkg-dev file emscripten node-acorn vorbis-tools chromium"
command -v npm >/dev/null 2>&1 || zarnoth_test_packages="$zarnoth_test_packages npm"

# $1: "play" or "test".
zarnoth_install_deps() {
    local wanted
    case "$1" in
        play) wanted=$zarnoth_play_packages ;;
        test) wanted=$zarnoth_test_packages ;;
        *) echo "zarnoth_install_deps: play or test, not \"$1\"" >&2; return 1 ;;
    esac
    local missing=""
    for p in $wanted; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
    done
    [ -z "$missing" ] && return 0
    echo "Installing:$missing"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq || return 1
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing || return 1
}
