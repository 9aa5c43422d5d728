# The manual page against the program: every option that --help lists has an item of its own
# in the page, every option the page gives an item is one the program knows, and groff renders
# the page without a warning.
source "$(dirname "$0")/../e2e/common.bash"
page=$project/packaging/pellum.6

"$pellum" --help >"$workdir/help" || fail "--help failed"
# An option is a word that starts with one or two dashes after a blank, a bracket or a bar.
grep -oE -- '(^|[][ |])--?[a-z][a-z0-9-]*' "$workdir/help" | sed 's/^[][ |]//' | sort -u >"$workdir/help-options"
(( $(wc -l <"$workdir/help-options") >= 10 )) || fail "found only $(wc -l <"$workdir/help-options") options in --help"

# The tag lines of the page's items (the line after each .TP), with roff's \- as a plain dash.
awk 'tag { print; tag = 0 } /^\.TP/ { tag = 1 }' "$page" | sed 's/\\-/-/g' |
    grep -oE -- '(^|[ "])--?[a-z][a-z0-9-]*' | sed 's/^[ "]//' | sort -u >"$workdir/page-options"

while read -r option; do
    grep -qxF -- "$option" "$workdir/page-options" || fail "the manual page has no item for $option"
done <"$workdir/help-options"

# --version with any known option fails for another reason than an unknown option.
while read -r option; do
    "$pellum" --version "$option" >/dev/null 2>"$workdir/refusal" || true
    ! grep -q "unknown option" "$workdir/refusal" ||
        fail "the manual page describes $option, which the program does not know ($(head -n 1 "$workdir/refusal"))"
done <"$workdir/page-options"

LC_ALL=C.UTF-8 groff -ww -z -man -Tutf8 "$page" 2>"$workdir/groff" || fail "groff failed on the manual page"
[[ ! -s "$workdir/groff" ]] || fail "groff warns: $(head -n 3 "$workdir/groff")"
MANWIDTH=80 man -l "$page" >"$workdir/rendered" 2>"$workdir/man" || fail "man -l failed: $(cat "$workdir/man")"
[[ ! -s "$workdir/man" ]] || fail "man -l warns: $(head -n 3 "$workdir/man")"
grep -q "^EXIT STATUS" "$workdir/rendered" || fail "the rendered page has no EXIT STATUS section"
echo "$(wc -l <"$workdir/help-options") options of --help all in the manual page; $(wc -l <"$workdir/rendered") lines rendered"
