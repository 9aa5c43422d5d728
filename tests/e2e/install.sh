# `cmake --install` into a temporary prefix gives the program, its data, the desktop entry, the
# icon, the metadata, the manual page and the documents; the installed program, started from /,
# finds its data and captures.
source "$(dirname "$0")/common.bash"
build=$(dirname "$pellum")
prefix=$workdir/prefix
cmake --install "$build" --prefix "$prefix" >"$workdir/install.log" || fail "install failed"

for file in bin/pellum share/pellum/data/chicken-surplus.ogg share/pellum/data/txr1.jpg \
            share/pellum/data/txr3.jpg share/pellum/data/santa4.png \
            share/applications/pellum.desktop share/icons/hicolor/256x256/apps/pellum.png \
            share/doc/pellum/CREDITS.md share/doc/pellum/OFL.txt share/doc/pellum/copyright \
            share/doc/pellum/changelog.gz share/man/man6/pellum.6.gz \
            share/metainfo/example.c_seed_6139820d.pellum.metainfo.xml; do
    [[ -s "$prefix/$file" ]] || fail "$file not installed"
done
cmp -s "$prefix/share/pellum/data/chicken-surplus.ogg" "$project/data/chicken-surplus.ogg" || fail "music differs"
[[ -x "$prefix/bin/pellum" ]] || fail "bin/pellum is not executable"
[[ "$(identify -format '%w x %h %[channels]' "$prefix/share/icons/hicolor/256x256/apps/pellum.png")" == "256 x 256 srgba" ]] ||
    fail "icon is not a 256 x 256 RGBA image"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix/share/applications/pellum.desktop" || fail "desktop entry is not valid"
fi

cd /
"$prefix/bin/pellum" --capture "$workdir/frames" --frames 3 2>"$workdir/stderr" || fail "installed capture failed"
[[ -f "$workdir/frames/frame_000002.png" && -f "$workdir/frames/music.wav" ]] || fail "no frames written"
expect_own_line "pellum: 3 frames (*) written to $workdir/frames*"
echo "installed to a temporary prefix; capture from /: $(cat "$workdir/stderr")"
