#!/bin/sh
# The installed game: installs the build to a temporary prefix, runs the installed executable
# from an unrelated folder (the town headless for some frames, and a screenshot), checks that it
# read its data from the prefix and that --data still overrides, and validates the desktop entry
# and the AppStream metainfo, which must carry the version and commit `vilarejo --version` gives.
# Usage: check_install.sh BUILD_DIR
. "$(dirname "$0")/setup.sh"

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || fail "cmake --install failed: $(cat "$work/install.log")"
exe=$prefix/bin/vilarejo
for f in bin/vilarejo share/vilarejo/scenes/cidade.json share/vilarejo/scenes/tour.vsc share/vilarejo/assets/sounds \
    share/applications/$id.desktop share/metainfo/$id.metainfo.xml share/icons/hicolor/scalable/apps/$id.svg \
    share/man/man6/vilarejo.6.gz share/doc/vilarejo/copyright share/doc/vilarejo/changelog.gz; do
    [ -e "$prefix/$f" ] || fail "$f is not installed"
done
for size in 16 24 32 48 64 128 256; do
    png=$prefix/share/icons/hicolor/${size}x$size/apps/$id.png
    [ -f "$png" ] || fail "no ${size}x$size icon"
    # The PNG's header gives its width and height (bytes 16 to 23, big-endian).
    dims=$(od -An -tu4 --endian=big -j16 -N8 "$png" | tr -s ' ' | sed 's/^ //')
    [ "$dims" = "$size $size" ] || fail "the ${size}x$size icon is not ${size}x$size pixels ($dims)"
done

# Run from elsewhere, with nothing pointing at the source tree.
unset VILAREJO_DATA
mkdir "$work/elsewhere"
cd "$work/elsewhere"
version=$("$exe" --version) || fail "--version failed"
case $version in
    "vilarejo "*" (commit "*")") ;;
    *) fail "--version printed '$version'" ;;
esac

save=$work/save/progress.sqlite
"$exe" run --headless --scene cidade --frames 120 --save "$save" >"$work/out" 2>"$work/err" ||
    fail "the installed game did not run the town: $(cat "$work/out" "$work/err")"
grep -qx "errors logged: 0" "$work/out" || fail "the town logged errors: $(cat "$work/out" "$work/err")"
grep -qx "frames run: 120" "$work/out" || fail "the town did not run 120 frames: $(cat "$work/out")"
log=$work/save/progress.log
first=$(head -n 1 "$log" | sed 's/^[0-9-]* [0-9:.]* \[info\] //')
[ "$first" = "$version" ] || fail "the log's first line is '$first', not '$version'"
grep -qF "data: $prefix/share/vilarejo" "$log" || fail "the data was not read from the prefix: $(head -n 3 "$log")"

"$exe" run --screenshot "$work/shot.png" --size 320x180 --save "$save" cidade >"$work/out" 2>"$work/err" ||
    fail "the installed game drew no screenshot: $(cat "$work/out" "$work/err")"
[ "$(od -An -c -j1 -N3 "$work/shot.png" | tr -d ' ')" = "PNG" ] || fail "the screenshot is not a PNG"

# --data wins over the installed copy: a folder without the town cannot load it.
mkdir -p "$work/data/scenes"
if "$exe" run --headless --scene cidade --frames 1 --data "$work/data" --save "$save" >"$work/out" 2>"$work/err"; then
    fail "--data was not used: the town loaded from a folder without it"
fi
grep -qF "data: $work/data" "$log" || fail "the log does not name the --data folder"

desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "the desktop entry does not validate"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >"$work/as" 2>&1 ||
    fail "the metainfo does not validate: $(cat "$work/as")"
number=$(echo "$version" | sed 's/^vilarejo \([^ ]*\) .*/\1/')
commit=$(echo "$version" | sed 's/.*(commit \(.*\))$/\1/')
grep -qF "<release version=\"$number\"" "$prefix/share/metainfo/$id.metainfo.xml" || fail "the metainfo's release is not $number"
grep -qF "Built from commit $commit." "$prefix/share/metainfo/$id.metainfo.xml" || fail "the metainfo does not name commit $commit"
grep -qF '<content_attribute id="money-advertising">' "$prefix/share/metainfo/$id.metainfo.xml" ||
    fail "the content rating does not declare the adverts"
echo "installed to $prefix: ran, drew and validated ($version)"
