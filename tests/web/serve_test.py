"""scripts/web-serve.py over HTTP, on a folder of its own: which copy each Accept-Encoding gets
(and its Content-Encoding, Content-Type, Vary and length), byte ranges, which requests may be
cached for good, revalidation, and what it refuses. Needs python3 alone.
Usage: serve_test.py"""
import gzip
import hashlib
import importlib
import os
import shutil
import sys
import tempfile
import urllib.error
import urllib.request

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
web_serve = importlib.import_module("web-serve")

WASM = bytes(range(256)) * 64
BROTLI_STAND_IN = b"brotli copy"   # the server sends a copy as it is; its bytes need not be real Brotli

# Accept-Encoding -> the Content-Encoding the module gets (None: the file itself).
ENCODING_CASES = [
    (None, None),
    ("", None),
    ("gzip", "gzip"),
    ("gzip, deflate, br", "br"),
    ("br;q=0, gzip", "gzip"),
    ("BR", "br"),
    ("gzip;q=0", None),
    ("deflate", None),
    ("br;q=0.5, gzip;q=1", "br"),   # both copies are the same bytes decoded: the smaller one
    ("identity", None),
]

# Range header -> (status, the bytes of WASM sent as a slice, Content-Range); the answer is never
# compressed, though the request accepts Brotli.
N = len(WASM)
RANGE_CASES = [
    ("bytes=0-99", (206, slice(0, 100), f"bytes 0-99/{N}")),
    ("bytes=100-", (206, slice(100, N), f"bytes 100-{N - 1}/{N}")),
    ("bytes=-10", (206, slice(N - 10, N), f"bytes {N - 10}-{N - 1}/{N}")),
    (f"bytes=0-{N + 500}", (206, slice(0, N), f"bytes 0-{N - 1}/{N}")),   # past the end: up to it
    (f"bytes={N - 1}-{N - 1}", (206, slice(N - 1, N), f"bytes {N - 1}-{N - 1}/{N}")),
    (f"bytes={N}-", (416, slice(0, 0), f"bytes */{N}")),
    ("bytes=0-9,20-29", (200, slice(0, N), None)),   # several ranges: the whole file
    ("bytes=9-2", (200, slice(0, N), None)),
    ("items=0-9", (200, slice(0, N), None)),
    ("bytes=a-b", (200, slice(0, N), None)),
]


def get(base, path, headers=None):
    request = urllib.request.Request(base + path, headers=headers or {})
    try:
        with urllib.request.urlopen(request, timeout=10) as response:
            return response.status, {k.lower(): v for k, v in response.headers.items()}, response.read()
    except urllib.error.HTTPError as error:
        return error.code, {k.lower(): v for k, v in error.headers.items()}, error.read()


def main():
    folder = tempfile.mkdtemp(prefix="pellum-serve-")
    failures = []
    server = None
    try:
        os.makedirs(os.path.join(folder, "data"))
        with open(os.path.join(folder, "pellum.wasm"), "wb") as f:
            f.write(WASM)
        with open(os.path.join(folder, "pellum.wasm.gz"), "wb") as f:
            f.write(gzip.compress(WASM))
        with open(os.path.join(folder, "pellum.wasm.br"), "wb") as f:
            f.write(BROTLI_STAND_IN)
        with open(os.path.join(folder, "index.html"), "w") as f:
            f.write("<!DOCTYPE html><title>t</title>")
        with open(os.path.join(folder, "data", "logo.webp"), "wb") as f:
            f.write(b"RIFF....WEBP")
        server = web_serve.serve(folder)
        base = f"http://127.0.0.1:{server.server_address[1]}/"

        def check(what, condition):
            if not condition:
                failures.append(what)

        bodies = {None: WASM, "gzip": gzip.compress(WASM), "br": BROTLI_STAND_IN}
        for accept, expected in ENCODING_CASES:
            status, headers, body = get(base, "pellum.wasm", {} if accept is None else {"Accept-Encoding": accept})
            what = f"Accept-Encoding {accept!r}"
            check(f"{what}: status {status}", status == 200)
            check(f"{what}: Content-Encoding {headers.get('content-encoding')}, not {expected}",
                  headers.get("content-encoding") == expected)
            check(f"{what}: the wrong bytes", body == bodies[expected])
            check(f"{what}: Content-Length {headers.get('content-length')}", headers.get("content-length") == str(len(body)))
            check(f"{what}: Content-Type {headers.get('content-type')}", headers.get("content-type") == "application/wasm")
            check(f"{what}: Vary {headers.get('vary')}", headers.get("vary") == "Accept-Encoding")

        for header, (status_wanted, part, content_range) in RANGE_CASES:
            status, headers, body = get(base, "pellum.wasm", {"Range": header, "Accept-Encoding": "identity"
                                                              if status_wanted == 200 else "gzip, br"})
            what = f"Range {header!r}"
            check(f"{what}: status {status}, not {status_wanted}", status == status_wanted)
            check(f"{what}: {len(body)} bytes, not bytes {part.start} to {part.stop}", body == WASM[part])
            check(f"{what}: Content-Range {headers.get('content-range')}", headers.get("content-range") == content_range)
            check(f"{what}: Content-Encoding {headers.get('content-encoding')}", "content-encoding" not in headers)
        _, headers, _ = get(base, "pellum.wasm")
        status, _, body = get(base, "pellum.wasm", {"Range": "bytes=0-9", "If-Range": headers["last-modified"]})
        check(f"If-Range of the file's own time: status {status}", status == 206 and body == WASM[:10])
        status, _, body = get(base, "pellum.wasm", {"Range": "bytes=0-9", "If-Range": "Thu, 01 Jan 1970 00:00:00 GMT"})
        check(f"If-Range of another time: status {status}", status == 200 and body == WASM)

        # A copy older than its file is stale: the file itself goes out.
        stat = os.stat(os.path.join(folder, "pellum.wasm"))
        os.utime(os.path.join(folder, "pellum.wasm.br"), ns=(stat.st_atime_ns, stat.st_mtime_ns - 10**9))
        _, headers, body = get(base, "pellum.wasm", {"Accept-Encoding": "br"})
        check(f"a stale Brotli copy was sent ({headers.get('content-encoding')})", headers.get("content-encoding") is None
              and body == WASM)

        version = hashlib.sha256(WASM).hexdigest()[:16]
        # Path -> Cache-Control: only a version that is the file's content is kept for good.
        for path, expected in ((f"pellum.wasm?v={version}", web_serve.LONG_CACHE),
                               ("pellum.wasm?v=0000000000000000", "no-cache"),
                               ("pellum.wasm", "no-cache"),
                               ("", "no-cache"),
                               ("index.html", "no-cache")):
            status, headers, _ = get(base, path)
            check(f"{path!r}: status {status}", status == 200)
            check(f"{path!r}: Cache-Control {headers.get('cache-control')}, not {expected}",
                  headers.get("cache-control") == expected)
        _, headers, _ = get(base, "index.html")
        check(f"index.html without compressed copies has Vary {headers.get('vary')}", "vary" not in headers)
        check(f"index.html's type {headers.get('content-type')}", headers.get("content-type", "").startswith("text/html"))
        _, headers, _ = get(base, "data/logo.webp")
        check(f"WebP's type {headers.get('content-type')}", headers.get("content-type") == "image/webp")

        _, headers, _ = get(base, "pellum.wasm")
        status, _, body = get(base, "pellum.wasm", {"If-Modified-Since": headers["last-modified"]})
        check(f"revalidation of an unchanged file: status {status}, {len(body)} bytes", status == 304 and body == b"")
        status, _, _ = get(base, "pellum.wasm", {"If-Modified-Since": "Thu, 01 Jan 1970 00:00:00 GMT"})
        check(f"revalidation of a changed file: status {status}", status == 200)
        status, _, _ = get(base, "pellum.wasm", {"If-Modified-Since": "not a date"})
        check(f"a bad If-Modified-Since: status {status}", status == 200)

        for path in ("pellum.wasm.br", "pellum.wasm.gz", "missing.js", "../serve_test.py"):
            status, _, _ = get(base, path)
            check(f"{path}: status {status}, not 404", status == 404)
    finally:
        if server:
            server.shutdown()
        shutil.rmtree(folder, ignore_errors=True)
    for failure in failures:
        print(f"FAIL web-serve: {failure}")
    print(f"web-serve: {len(ENCODING_CASES)} encodings, {len(RANGE_CASES)} ranges and the caching, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
