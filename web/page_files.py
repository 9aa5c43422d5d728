"""Fills in the page (standard input to standard output) the table of what the show fetches:
@PELLUM_FILES@ becomes a JSON object from each name the module asks for (pellum.js, pellum.wasm,
data/NAME) to the file served, in its smaller form where the build made one (a PNG's lossless
WebP), with ?v= and the first 16 hex digits of its SHA-256. A name that changes with its content
may be cached for good (scripts/web-serve.py). @PELLUM_SIZES@ becomes the bytes of each file served,
by the same names, for the page's progress line: each file the show starts on, which the page
fetches as it opens; the files fetched only when the show asks for them (ON_DEMAND) are left out of it.
Usage: page_files.py BUILD_WEB_DIR <PAGE >PAGE_OUT"""
import hashlib
import json
import os
import sys

PLACEHOLDER = "@PELLUM_FILES@"
SIZES_PLACEHOLDER = "@PELLUM_SIZES@"
SMALLER = {".png": ".webp"}
# Fetched only when the show asks for it: the large face's atlas (web/Makefile), at a large picture.
ON_DEMAND = ("data/font_large.webp",)


def smaller_form(data, name):
    """Whether the build made NAME as the smaller form of another file in DATA (a PNG's WebP)."""
    stem, ext = os.path.splitext(name)
    return any(ext == smaller and os.path.isfile(os.path.join(data, stem + larger))
               for larger, smaller in SMALLER.items())


def version(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()[:16]


def files(build):
    names = ["pellum.js", "pellum.wasm"]
    data = os.path.join(build, "data")
    names += ["data/" + name for name in sorted(os.listdir(data)) if not smaller_form(data, name)]
    table, sizes = {}, {}
    for name in names:
        stem, ext = os.path.splitext(name)
        served = name
        if ext in SMALLER and os.path.isfile(os.path.join(build, stem + SMALLER[ext])):
            served = stem + SMALLER[ext]
        table[name] = served + "?v=" + version(os.path.join(build, served))
        if name not in ON_DEMAND:
            sizes[name] = os.path.getsize(os.path.join(build, served))
    return table, sizes


def main():
    build = sys.argv[1]
    page = sys.stdin.read()
    for placeholder in (PLACEHOLDER, SIZES_PLACEHOLDER):
        if page.count(placeholder) != 1:
            print(f"page_files.py: the page has no single {placeholder}", file=sys.stderr)
            return 1
    try:
        table, sizes = files(build)
    except OSError as error:
        print(f"page_files.py: {error}", file=sys.stderr)
        return 1
    page = page.replace(PLACEHOLDER, json.dumps(table, sort_keys=True))
    sys.stdout.write(page.replace(SIZES_PLACEHOLDER, json.dumps(sizes, sort_keys=True)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
