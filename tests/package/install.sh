#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what arrives there as
# a desktop and a software centre see it: the program, exactly the content
# zdc built (no player's file), the desktop entry and the metainfo (each
# passing its validator), every icon at its size, and the manual page.
#
#   install.sh <build folder> <application id> <version> <zdc's stamp>
#
# Exit status: 0 passed, anything else failed (a missing tool too:
# scripts/deps.sh installs them).
set -u

build=$1
id=$2
version=$3
stamp=$4

failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

for tool in desktop-file-validate appstreamcli identify; do
    command -v "$tool" >/dev/null 2>&1 || { echo "FAIL: $tool is not installed"; exit 1; }
done

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1 || {
    cat "$prefix.log"
    rm -f "$prefix.log"
    echo "FAIL: cmake --install"
    exit 1
}
rm -f "$prefix.log"

[ -x "$prefix/bin/zarnoth" ] || fail "bin/zarnoth is missing or not executable"

# The data: the files zdc wrote, no more and no fewer.
data="$prefix/share/zarnoth/Data"
diff <(sort "$stamp") <(cd "$data" && find . -type f | sed 's|^\./||' | sort) >"$prefix/data.diff" ||
    { fail "share/zarnoth/Data is not what zdc built (< built, > installed):"; cat "$prefix/data.diff"; }
if find "$data" -type f -iname 'sound.dat' -o -iname 'continue.dat' -o -iname 'highscore.dat' | grep -q .; then
    fail "a player's file was installed into share/zarnoth/Data"
fi

desktop="$prefix/share/applications/$id.desktop"
if [ -f "$desktop" ]; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $id.desktop"
    grep -qx "Icon=$id" "$desktop" || fail "$id.desktop does not name the icon $id"
    grep -qx "Exec=zarnoth" "$desktop" || fail "$id.desktop does not start zarnoth"
else
    fail "share/applications/$id.desktop is missing"
fi

metainfo="$prefix/share/metainfo/$id.metainfo.xml"
if [ -f "$metainfo" ]; then
    appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects $id.metainfo.xml"
    grep -q "<release version=\"$version\"" "$metainfo" ||
        fail "$id.metainfo.xml has no release $version"
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
        fail "$id.metainfo.xml does not launch $id.desktop"
else
    fail "share/metainfo/$id.metainfo.xml is missing"
fi

# Each icon a PNG of its size with a transparent corner (the ship stands
# free on the desktop) and an opaque centre (the ship is there).
for size in 16 32 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
    if [ ! -f "$icon" ]; then
        fail "the ${size} px icon is missing"
        continue
    fi
    got=$(identify -format '%m %wx%h' "$icon")
    [ "$got" = "PNG ${size}x${size}" ] || fail "the ${size} px icon is $got"
    half=$((size / 2))
    corner=$(convert "$icon" -format '%[fx:int(255*p{0,0}.a)]' info:)
    centre=$(convert "$icon" -format "%[fx:int(255*p{$half,$half}.a)]" info:)
    [ "$corner" = 0 ] || fail "the ${size} px icon's corner is not transparent"
    [ "$centre" = 255 ] || fail "the ${size} px icon's centre is not opaque"
done

manual="$prefix/share/man/man6/zarnoth.6.gz"
if [ -f "$manual" ]; then
    gzip -dc "$manual" | grep -q "^\.TH ZARNOTH 6 .*\"Zarnoth $version\"" ||
        fail "the manual page's header does not carry version $version"
    for option in help version fullscreen window scale data user; do
        gzip -dc "$manual" | grep -q -- "^\.BI\? \\\\-\\\\-$option" || fail "the manual page lacks --$option"
    done
    if command -v groff >/dev/null 2>&1; then
        warnings=$(gzip -dc "$manual" | groff -man -ww -z 2>&1)
        [ -z "$warnings" ] || fail "groff warns about the manual page: $warnings"
    fi
else
    fail "share/man/man6/zarnoth.6.gz is missing"
fi

[ "$failed" -eq 0 ] && echo "PASS: install into a scratch prefix"
exit "$failed"
