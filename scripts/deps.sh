# Installs the Debian packages Zarnoth needs when any is missing.
# Sourced by scripts/play and scripts/test.
zarnoth_packages="cmake ninja-build g++ clang libclang-rt-14-dev clang-format clang-tidy \
pkg-config libsdl2-dev libgtest-dev libgmock-dev libbenchmark-dev libstb-dev fonts-dejavu-core libx11-dev xvfb xdotool x11-utils imagemagick"

zarnoth_install_deps() {
    local missing=""
    for p in $zarnoth_packages; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
    done
    [ -z "$missing" ] && return 0
    echo "Installing:$missing"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq || return 1
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing || return 1
}
