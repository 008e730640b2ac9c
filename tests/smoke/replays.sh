#!/bin/bash
# The shipped replays (tests/data/replays) and the attract demos the Data
# build records (Data/Demo*.zrp) verified by the program itself, without a
# window: each must play as recorded (exit 0). A truncated copy must be
# refused as damaged (exit 2), and a copy with another seed must leave its
# recording (exit 3).
#
# Usage: replays.sh <zarnoth> <folder holding Data> <source folder>
set -u
program=$1
data=$2
source=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

verify() {
    "$program" --data "$data" --user "$work/user" --replay "$1" --headless --verify \
        >"$work/out.txt" 2>&1
}

count=0
for replay in "$source"/tests/data/replays/*.zrp; do
    verify "$replay"
    code=$?
    cat "$work/out.txt"
    if [ "$code" -ne 0 ]; then
        echo "FAIL: $replay gave exit $code; if the play was changed on purpose, record"
        echo "the replays again: ZARNOTH_REGOLD=1 build/zarnoth_tests --gtest_filter='Replay.*'"
        exit 1
    fi
    count=$((count + 1))
done
[ "$count" -ge 1 ] || { echo "FAIL: no shipped replays"; exit 1; }

demos=0
for replay in "$data"/Data/Demo*.zrp; do
    [ -e "$replay" ] || continue
    verify "$replay"
    code=$?
    cat "$work/out.txt"
    if [ "$code" -ne 0 ]; then
        echo "FAIL: the demo $replay, recorded by this build, gave exit $code"
        exit 1
    fi
    demos=$((demos + 1))
done
[ "$demos" -ge 1 ] || { echo "FAIL: the built Data holds no demos"; exit 1; }

good="$source/tests/data/replays/three_minutes.zrp"
head -c $(($(stat -c %s "$good") / 2)) "$good" >"$work/cut.zrp"
verify "$work/cut.zrp"
code=$?
[ "$code" -eq 2 ] || { cat "$work/out.txt"; echo "FAIL: a truncated replay gave exit $code"; exit 1; }

# The seed's first byte: after "ZRPL", the version, the version text
# ("1.0.0" and its length byte) and the stage.
cp "$good" "$work/seed.zrp"
at=16
byte=$(od -An -tu1 -j$at -N1 "$good" | tr -d ' ')
printf "\\x$(printf %02x $((byte ^ 0x5A)))" | dd of="$work/seed.zrp" bs=1 seek=$at conv=notrunc 2>/dev/null
verify "$work/seed.zrp"
code=$?
[ "$code" -eq 3 ] || { cat "$work/out.txt"; echo "FAIL: a replay with another seed gave exit $code"; exit 1; }
echo "PASS: $count replays and $demos demos verified; damage and another seed were told apart"
