#!/bin/sh
# The .deb: builds it with CPack from the build into a temporary folder and reads it back with
# dpkg-deb: the game in /usr/games, its data, desktop entry, metainfo, icons, manual page,
# copyright and changelog under /usr, the unpacked game finding its data, lintian finding no
# error or warning, and the runtime libraries, the font and GL it needs as dependencies. Needs
# neither root nor the network.
# Usage: check_package.sh BUILD_DIR
. "$(dirname "$0")/setup.sh"

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || fail "cpack failed: $(cat "$work/cpack.log")"
set -- "$work"/vilarejo_*.deb
[ -f "$1" ] || fail "no vilarejo_*.deb was written: $(cat "$work/cpack.log")"
deb=$1

dpkg-deb -c "$deb" | awk '{print $6}' >"$work/files"
for f in ./usr/games/vilarejo ./usr/share/vilarejo/scenes/cidade.json ./usr/share/vilarejo/scenes/menu.json \
    ./usr/share/vilarejo/scenes/tour.vsc ./usr/share/vilarejo/assets/models/building.glb \
    ./usr/share/applications/$id.desktop ./usr/share/metainfo/$id.metainfo.xml \
    ./usr/share/icons/hicolor/scalable/apps/$id.svg ./usr/share/icons/hicolor/48x48/apps/$id.png \
    ./usr/share/man/man6/vilarejo.6.gz ./usr/share/doc/vilarejo/copyright ./usr/share/doc/vilarejo/changelog.gz; do
    grep -qx "$f" "$work/files" || fail "$f is not in the package"
done
# A game's executable is in /usr/games only.
if grep '^\./usr/bin/' "$work/files"; then fail "the package holds /usr/bin (above)"; fi
# Nothing of the build or the tests goes in.
if grep -E '/tests?/|bench|\.a$|/include/' "$work/files"; then fail "the package holds files it should not (above)"; fi

[ "$(dpkg-deb -f "$deb" Package)" = vilarejo ] || fail "the package is not named vilarejo"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package's section is not games"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libstdc++6 libsdl2-2.0-0 libsqlite3-0 libbullet libepoxy0 libspdlog libkissfft libtinygltf fonts-dejavu-core libegl1 libgl1; do
    echo "$depends" | grep -q "\\b$lib" || fail "Depends does not name $lib: $depends"
done

# The changelog's latest entry is this version, and the manual's page names it too.
dpkg-deb -x "$deb" "$work/root"
version=$(dpkg-deb -f "$deb" Version)
latest=$(gzip -dc "$work/root/usr/share/doc/vilarejo/changelog.gz" | head -n 1)
case $latest in
    "vilarejo ($version) "*) ;;
    *) fail "the changelog's latest entry is '$latest', not version $version" ;;
esac
gzip -dc "$work/root/usr/share/man/man6/vilarejo.6.gz" | grep -q "^\.TH VILAREJO 6 .*\"Vilarejo $version\"" ||
    fail "the manual's page is not of section 6 for version $version"

# The unpacked game, run from elsewhere, reads its data beside its own folder.
unset VILAREJO_DATA
mkdir "$work/elsewhere"
(cd "$work/elsewhere" && "$work/root/usr/games/vilarejo" run --headless --scene cidade --frames 2 --save "$work/save/progress.sqlite") \
    >"$work/out" 2>&1 || fail "the packaged game did not run the town: $(cat "$work/out")"
grep -qF "data: $work/root/usr/share/vilarejo" "$work/save/progress.log" ||
    fail "the packaged game did not read its data from /usr/share/vilarejo: $(head -n 3 "$work/save/progress.log")"

# What a Debian maintainer's checker finds: no error and no warning.
lintian --fail-on error,warning "$deb" >"$work/lintian" 2>&1 || fail "lintian: $(cat "$work/lintian")"
echo "$deb: $(wc -l <"$work/files") entries; Depends: $depends"
