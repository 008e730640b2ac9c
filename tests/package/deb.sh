#!/usr/bin/env bash
# Builds the Debian package of the build with cpack into a scratch folder
# and checks its control fields (name, version, the libraries it depends
# on) and that it holds the program, the data, the icons, the desktop entry,
# the metainfo and the manual page.
#
#   deb.sh <build folder> <application id> <version> <packaging prefix>
#
# Exit status: 0 passed, anything else failed (a missing tool too:
# scripts/deps.sh installs them).
set -u

build=$1
id=$2
version=$3
prefix=${4%/}

failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

for tool in cpack dpkg-deb dpkg-shlibdeps; do
    command -v "$tool" >/dev/null 2>&1 || { echo "FAIL: $tool is not installed"; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    echo "FAIL: cpack -G DEB"
    exit 1
fi
debs=("$work"/zarnoth_"$version"_*.deb)
[ -f "${debs[0]}" ] || { ls "$work"; echo "FAIL: no zarnoth_${version}_<arch>.deb"; exit 1; }
deb=${debs[0]}

dpkg-deb -I "$deb" >"$work/info"
field() { sed -n "s/^ $1: //p" "$work/info"; }
[ "$(field Package)" = zarnoth ] || fail "Package is \"$(field Package)\""
[ "$(field Version)" = "$version" ] || fail "Version is \"$(field Version)\", not $version"
[ "$(field Section)" = games ] || fail "Section is \"$(field Section)\""
depends=$(field Depends)
# The package names, one a line, without their versions.
names=$(echo "$depends" | tr ',' '\n' | awk '{print $1}')
for library in libc6 libgcc-s1 libsdl2-2.0-0 libstdc++6; do
    grep -qxF -- "$library" <<<"$names" || fail "Depends lacks $library: $depends"
done

dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|' >"$work/files"
root=$prefix/share
for path in "$prefix/bin/zarnoth" "$root/zarnoth/Data/Shooting.gan" "$root/zarnoth/Data/Game.stg" \
    "$root/applications/$id.desktop" "$root/metainfo/$id.metainfo.xml" \
    "$root/man/man6/zarnoth.6.gz" "$root/doc/zarnoth/copyright"; do
    grep -qx -- "$path" "$work/files" || fail "the package lacks $path"
done
for size in 16 32 48 64 128 256; do
    path="$root/icons/hicolor/${size}x${size}/apps/$id.png"
    grep -qx -- "$path" "$work/files" || fail "the package lacks $path"
done
if grep -qiE '/(sound|continue|highscore)\.dat$' "$work/files"; then
    fail "the package holds a player's file"
fi

if [ "$failed" -eq 0 ]; then
    echo "PASS: $(basename "$deb")"
    sed -n 's/^ \(Package\|Version\|Architecture\|Depends\|Installed-Size\): /  \1: /p' "$work/info"
fi
exit "$failed"
