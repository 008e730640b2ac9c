# What the smoke scripts share (sourced): skipping without their tools,
# failing with what the program said, waiting for a condition, and reading
# pixels of a screenshot. A script sets program_output to the file its
# program writes to.

# Ends the script as skipped (77) when one of the tools is not installed.
need_tools() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "SKIP: $tool is not installed (scripts/deps.sh installs it)"
            exit 77
        fi
    done
}

fail() {
    echo "FAIL: $*"
    if [ -s "${program_output:-}" ]; then
        echo "--- what the program said:"
        cat "$program_output"
    fi
    exit 1
}

# Waits up to $2 tenths of a second for the command $1 to succeed.
wait_until() {
    local tries=$2
    while [ "$tries" -gt 0 ]; do
        if eval "$1"; then return 0; fi
        sleep 0.1
        tries=$((tries - 1))
    done
    return 1
}

# expect_pixels <png> <what> "<x> <y> <#RRGGBB>"...: fails naming the first
# pixel of the picture that has another colour.
expect_pixels() {
    local png=$1 what=$2 check got
    shift 2
    for check in "$@"; do
        set -- $check
        got=$(convert "$png" -crop "1x1+$1+$2" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}')
        [ "$got" = "$3" ] || fail "$what pixel ($1, $2) is $got, not $3"
    done
}
