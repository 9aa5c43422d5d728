# One version: the CMake project's. --version prints it, and the changelog's latest entry, the
# metadata's latest release and the web page carry the same.
source "$(dirname "$0")/../e2e/common.bash"
version=$(sed -n 's/^project(pellum VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[[ -n "$version" ]] || fail "no version in the project() line of CMakeLists.txt"

[[ "$("$pellum" --version)" == "pellum $version" ]] || fail "--version says '$("$pellum" --version)', not $version"
changelog=$(dpkg-parsechangelog -l packaging/changelog -S Version)
[[ "$changelog" == "$version" ]] || fail "the changelog's latest entry is $changelog, not $version"
release=$(grep -m 1 -o '<release version="[^"]*"' packaging/*.metainfo.xml | cut -d'"' -f2)
[[ "$release" == "$version" ]] || fail "the metadata's latest release is $release, not $version"
# Only the page is made: no compiler is needed.
make -s -f web/Makefile WEB_BUILD="$workdir/web" "$workdir/web/index.html" || fail "the web page was not made"
grep -q "<meta name=\"generator\" content=\"Pellum $version\">" "$workdir/web/index.html" ||
    fail "the web page does not carry version $version"
echo "version $version everywhere"
