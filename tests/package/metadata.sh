# What software centres and desktops read, as installed: the AppStream metadata and the desktop
# entry pass their validators, and the metadata launches the desktop entry that is installed.
source "$(dirname "$0")/../e2e/common.bash"
build=$(dirname "$pellum")
root=$workdir/root
cmake --install "$build" --prefix "$root/usr" >"$workdir/install.log" || fail "install failed"

# validate-tree also checks that the file is named after the component id.
appstreamcli validate-tree --no-net "$root" >"$workdir/appstream" 2>&1 ||
    fail "appstreamcli validate-tree: $(cat "$workdir/appstream")"
metainfo=$(echo "$root"/usr/share/metainfo/*.metainfo.xml)
appstreamcli validate --no-net "$metainfo" >"$workdir/appstream" 2>&1 ||
    fail "appstreamcli validate: $(cat "$workdir/appstream")"
desktop=$root/usr/share/applications/pellum.desktop
desktop-file-validate "$desktop" >"$workdir/desktop" 2>&1 || fail "desktop-file-validate: $(cat "$workdir/desktop")"
[[ ! -s "$workdir/desktop" ]] || fail "desktop-file-validate: $(cat "$workdir/desktop")"
grep -q '<launchable type="desktop-id">pellum.desktop</launchable>' "$metainfo" ||
    fail "the metadata does not launch pellum.desktop"
grep -q "^Exec=pellum$" "$desktop" || fail "the desktop entry does not run pellum"
echo "metadata and desktop entry valid: $(basename "$metainfo")"
