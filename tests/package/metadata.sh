# What software centres and desktops read: the AppStream metadata and the desktop entry pass
# their validators, and the metadata launches the desktop entry that is installed.
source "$(dirname "$0")/../e2e/common.bash"
metainfo=packaging/pellum.metainfo.xml

appstreamcli validate --no-net "$metainfo" >"$workdir/appstream" 2>&1 ||
    fail "appstreamcli validate: $(cat "$workdir/appstream")"
desktop-file-validate packaging/pellum.desktop >"$workdir/desktop" 2>&1 ||
    fail "desktop-file-validate: $(cat "$workdir/desktop")"
[[ ! -s "$workdir/desktop" ]] || fail "desktop-file-validate: $(cat "$workdir/desktop")"
grep -q '<launchable type="desktop-id">pellum.desktop</launchable>' "$metainfo" ||
    fail "the metadata does not launch pellum.desktop"
grep -q "^Exec=pellum$" packaging/pellum.desktop || fail "the desktop entry does not run pellum"
echo "metadata and desktop entry valid"
