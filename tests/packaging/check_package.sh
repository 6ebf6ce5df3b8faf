#!/bin/sh
# The .deb: builds it with CPack from the build into a temporary folder and reads it back with
# dpkg-deb: the game, its data, desktop entry, metainfo and icons under /usr, and the runtime
# libraries, the font and GL it needs as dependencies. Needs neither root nor the network.
# Usage: check_package.sh BUILD_DIR
set -eu
build=$1
id=org.vilarejo.Vilarejo
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "check_package: $*" >&2
    exit 1
}

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || fail "cpack failed: $(cat "$work/cpack.log")"
set -- "$work"/vilarejo_*.deb
[ -f "$1" ] || fail "no vilarejo_*.deb was written: $(cat "$work/cpack.log")"
deb=$1

dpkg-deb -c "$deb" | awk '{print $6}' >"$work/files"
for f in ./usr/bin/vilarejo ./usr/share/vilarejo/scenes/cidade.json ./usr/share/vilarejo/scenes/menu.json \
    ./usr/share/vilarejo/scenes/tour.vsc ./usr/share/vilarejo/assets/models/building.glb \
    ./usr/share/applications/$id.desktop ./usr/share/metainfo/$id.metainfo.xml \
    ./usr/share/icons/hicolor/scalable/apps/$id.svg ./usr/share/icons/hicolor/48x48/apps/$id.png; do
    grep -qx "$f" "$work/files" || fail "$f is not in the package"
done
# Nothing of the build or the tests goes in.
if grep -E '/tests?/|bench|\.a$|/include/' "$work/files"; then fail "the package holds files it should not (above)"; fi

[ "$(dpkg-deb -f "$deb" Package)" = vilarejo ] || fail "the package is not named vilarejo"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package's section is not games"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libstdc++6 libsdl2-2.0-0 libsqlite3-0 libbullet libepoxy0 libspdlog libkissfft libtinygltf fonts-dejavu-core libegl1 libgl1; do
    echo "$depends" | grep -q "\\b$lib" || fail "Depends does not name $lib: $depends"
done
echo "$deb: $(wc -l <"$work/files") entries; Depends: $depends"
