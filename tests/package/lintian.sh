# The Debian package, made by cpack from this build, passes lintian with no error and no
# warning (a program left unstripped is an error), and it has no maintainer script or
# conffile, so that removing it leaves nothing behind.
# The package is made for /usr whatever prefix the build has; only its compiled-in data folder
# (the last place the program looks) then differs from `make package`'s, which lintian cannot see.
source "$(dirname "$0")/../e2e/common.bash"
build=$(dirname "$pellum")

cpack --config "$build/CPackConfig.cmake" -B "$workdir/out" -D CPACK_PACKAGING_INSTALL_PREFIX=/usr \
      >"$workdir/cpack.log" 2>&1 || fail "cpack failed: $(tail -n 5 "$workdir/cpack.log")"
deb=$(echo "$workdir"/out/pellum_*.deb)
[[ -f "$deb" ]] || fail "no package made: $(tail -n 5 "$workdir/cpack.log")"

dpkg-deb -c "$deb" | awk '{ print $6 }' >"$workdir/files"
for file in ./usr/bin/pellum ./usr/share/man/man6/pellum.6.gz ./usr/share/doc/pellum/copyright \
            ./usr/share/doc/pellum/changelog.gz ./usr/share/applications/pellum.desktop \
            ./usr/share/metainfo/example.c_seed_6139820d.pellum.metainfo.xml \
            ./usr/share/pellum/data/chicken-surplus.ogg; do
    grep -qxF "$file" "$workdir/files" || fail "$file is not in the package"
done
dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -vx '\./' | sort | tr '\n' ' ' >"$workdir/control"
[[ "$(cat "$workdir/control")" == "./control ./md5sums " ]] ||
    fail "the control part holds more than control and md5sums: $(cat "$workdir/control")"

# The shipped program is stripped and keeps its build id; `make package` keeps the symbols in
# pellum.debug (objcopy --only-keep-debug of the build's program), which gdb finds by that id.
build_id() { readelf -n "$1" | sed -n 's/^ *Build ID: *//p'; }
dpkg-deb --fsys-tarfile "$deb" | tar -x -O ./usr/bin/pellum >"$workdir/shipped"
shipped_id=$(build_id "$workdir/shipped")
[[ -n "$shipped_id" ]] || fail "the shipped program has no build id"
sections=$(readelf -S "$workdir/shipped")
! grep -qE '\.(symtab|debug_info)' <<<"$sections" || fail "the shipped program is not stripped"
objcopy --only-keep-debug "$pellum" "$workdir/pellum.debug"
[[ "$(build_id "$workdir/pellum.debug")" == "$shipped_id" ]] ||
    fail "pellum.debug's build id $(build_id "$workdir/pellum.debug") is not the shipped program's $shipped_id"
sections=$(readelf -S "$workdir/pellum.debug")
grep -q '\.debug_info' <<<"$sections" || fail "pellum.debug holds no debug information"
echo "shipped stripped with build id $shipped_id; pellum.debug carries the same id and the symbols"

# lintian leaves scratch files in TMPDIR; here they go with the test's own.
TMPDIR=$workdir lintian --fail-on error,warning --tag-display-limit 0 --info --display-info "$deb" >"$workdir/lintian" 2>&1 ||
    fail "lintian: $(cat "$workdir/lintian")"
echo "lintian found no error and no warning:"
cat "$workdir/lintian"
