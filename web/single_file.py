"""Writes the web build as one HTML file that plays from disk (file://): the page with the
script (its wasm already inside, from emscripten's SINGLE_FILE), the video maker's script and
the data as data: URLs (a PNG as its lossless WebP, where the build made one). Both scripts stay
text until the page runs them.
Usage: single_file.py PAGE_HTML SCRIPT_JS VIDEO_JS DATA_DIR OUT_HTML"""
import base64
import json
import os
import re
import sys

from page_files import SMALLER, smaller_form

TYPES = {".ogg": "audio/ogg", ".jpg": "image/jpeg", ".png": "image/png", ".webp": "image/webp"}


def script_text(text):
    """Text that stays inside its <script> element: nothing the HTML parser reads as an end tag
    or a comment opening. Both escapes mean the same characters to JavaScript."""
    return text.replace("</script", "<\\/script").replace("<!--", "<\\!--")


def main():
    page, script, video_script, data_dir, out = sys.argv[1:6]
    with open(page, encoding="utf-8") as f:
        html = f.read()
    with open(script, encoding="utf-8") as f:
        code = f.read()
    with open(video_script, encoding="utf-8") as f:
        video_code = f.read()
    urls = {}
    for name in sorted(os.listdir(data_dir)):
        stem, ext = os.path.splitext(name)
        if ext not in TYPES or smaller_form(data_dir, name):
            continue
        # Each file under the name the module asks for, in its smaller lossless form where the
        # build made one (a PNG's WebP).
        served = name
        if ext in SMALLER and os.path.isfile(os.path.join(data_dir, stem + SMALLER[ext])):
            served = stem + SMALLER[ext]
        with open(os.path.join(data_dir, served), "rb") as f:
            kind = TYPES[os.path.splitext(served)[1]]
            urls["data/" + name] = f"data:{kind};base64," + base64.b64encode(f.read()).decode("ascii")
    # The loaders fetch data/NAME through window.pellumDataUrl; data: URLs need no server.
    data = ("<script>window.pellumDataUrl = (function() { var urls = " + json.dumps(urls) +
            "; return function(path) { return urls[path] || path; }; })();</script>\n")
    inline = ('<script type="text/plain" id="pellum-code">' + script_text(code) + "</script>\n"
              '<script type="text/plain" id="pellum-video-code">' + script_text(video_code) + "</script>\n")
    # The page's early fetches name files this one carries inside.
    early = re.compile(r'<script id="pellum-fetch-early">.*?</script>\n', re.S)
    if len(early.findall(html)) != 1:
        sys.exit(f"single_file.py: {page} has no single early-fetch script to take out")
    html = early.sub("", html)
    marker = "<script>\n(function() {"
    if html.count(marker) != 1:
        sys.exit(f"single_file.py: {page} has no single page script to put the rest before")
    with open(out, "w", encoding="utf-8") as f:
        f.write(html.replace(marker, data + inline + marker))


if __name__ == "__main__":
    main()
