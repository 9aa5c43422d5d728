# One version: the CMake project's. --version prints it first, then the installed data folder
# the program searches last; the changelog's latest entry, the metadata's latest release and
# the web page carry the same version.
source "$(dirname "$0")/../e2e/common.bash"
version=$(sed -n 's/^project(pellum VERSION \([0-9.]*\).*/\1/p' "$project/CMakeLists.txt")
[[ -n "$version" ]] || fail "no version in the project() line of CMakeLists.txt"

"$pellum" --version >"$workdir/version" || fail "--version failed"
[[ "$(sed -n 1p "$workdir/version")" == "pellum $version" ]] || fail "--version says '$(sed -n 1p "$workdir/version")', not $version"
[[ "$(sed -n 2p "$workdir/version")" == "installed data folder: /"*/share/pellum/data ]] ||
    fail "--version's second line '$(sed -n 2p "$workdir/version")' names no absolute .../share/pellum/data folder"
changelog=$(dpkg-parsechangelog -l "$project/packaging/changelog" -S Version)
[[ "$changelog" == "$version" ]] || fail "the changelog's latest entry is $changelog, not $version"
release=$(grep -m 1 -o '<release version="[^"]*"' "$project"/packaging/*.metainfo.xml | cut -d'"' -f2)
[[ "$release" == "$version" ]] || fail "the metadata's latest release is $release, not $version"
# Only the page is made: no compiler is needed.
make -s -C "$project" -f web/Makefile WEB_BUILD="$workdir/web" "$workdir/web/index.html" || fail "the web page was not made"
grep -q "<meta name=\"generator\" content=\"Pellum $version\">" "$workdir/web/index.html" ||
    fail "the web page does not carry version $version"
echo "version $version everywhere"
