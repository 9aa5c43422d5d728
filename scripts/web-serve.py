#!/usr/bin/env python3
"""Serves the web build from 127.0.0.1 as a static host should: each file in the Brotli or gzip
copy `make web` wrote beside it (NAME.br, NAME.gz) when the request accepts that encoding, with
Vary: Accept-Encoding; WebAssembly as application/wasm (the browser compiles it while it
streams). A single byte range (Range: bytes=A-B, A-, -N) is answered with 206 from the file
itself, so that the page can ask for the music's first seconds apart from the rest. A request that names its file's content (?v= and the first 16 hex digits of its
SHA-256, as the page names what it fetches) may be cached for a year; any other is revalidated.
Usage: web-serve.py [--port N] [--bind ADDRESS] DIRECTORY   (port 8000, address 127.0.0.1)
Also imported by the web tests: serve(directory, port) runs it on a thread (with a handler of
their own derived from Handler, where they need one)."""
import argparse
import email.utils
import functools
import hashlib
import http.server
import os
import sys
import threading
import urllib.parse

# The encodings the build writes, best first: the file extension of each copy.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))
VERSION_DIGITS = 16
LONG_CACHE = "public, max-age=31536000, immutable"


def accepted_encodings(header):
    """The content codings an Accept-Encoding header allows (q above 0), lower case."""
    allowed = set()
    for item in (header or "").split(","):
        name, _, params = item.strip().partition(";")
        quality = 1.0
        for param in params.split(";"):
            key, _, value = param.strip().partition("=")
            if key.strip().lower() == "q":
                try:
                    quality = float(value)
                except ValueError:
                    quality = 0.0
        if name and quality > 0:
            allowed.add(name.strip().lower())
    return allowed


_digests = {}
_digests_lock = threading.Lock()


def content_version(path):
    """The first hex digits of the file's SHA-256, remembered while its size and time stay."""
    stat = os.stat(path)
    key = (path, stat.st_size, stat.st_mtime_ns)
    with _digests_lock:
        if key in _digests:
            return _digests[key]
    digest = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            digest.update(block)
    version = digest.hexdigest()[:VERSION_DIGITS]
    with _digests_lock:
        _digests[key] = version
    return version


def byte_range(header, length):
    """(first, last) of a single range in a Range header over `length` bytes; None for no range
    (none asked, or one this server answers with the whole file: several ranges, other units);
    "unsatisfiable" where it starts past the end."""
    unit, _, ranges = (header or "").strip().partition("=")
    if unit.strip().lower() != "bytes" or "," in ranges:
        return None
    first_text, dash, last_text = ranges.strip().partition("-")
    if not dash or not (first_text.isdigit() or last_text.isdigit()) or \
            (first_text and not first_text.isdigit()) or (last_text and not last_text.isdigit()):
        return None
    if not first_text:
        suffix = int(last_text)
        if suffix == 0 or length == 0:
            return "unsatisfiable"
        return max(0, length - suffix), length - 1
    first = int(first_text)
    last = min(int(last_text), length - 1) if last_text else length - 1
    if first >= length:
        return "unsatisfiable"
    if last < first:
        return None
    return first, last


class Part:
    """Reads at most `count` bytes of a file from where it stands, as copyfile reads a whole one."""

    def __init__(self, f, count):
        self.f, self.left = f, count

    def read(self, size=-1):
        size = self.left if size is None or size < 0 else min(size, self.left)
        data = self.f.read(size) if size > 0 else b""
        self.left -= len(data)
        return data

    def close(self):
        self.f.close()


class Handler(http.server.SimpleHTTPRequestHandler):
    # Connections kept open, as a real host keeps them: every answer has its length.
    protocol_version = "HTTP/1.1"
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".webp": "image/webp",
                      ".ogg": "audio/ogg", ".html": "text/html; charset=utf-8"}

    def log_message(self, *args):
        if self.server.verbose:
            super().log_message(*args)

    def not_modified_since(self, stat):
        since = self.headers.get("If-Modified-Since")
        if not since or self.headers.get("If-None-Match"):
            return False
        try:
            when = email.utils.parsedate_to_datetime(since)
        except (TypeError, ValueError, IndexError, OverflowError):
            return False
        return when.tzinfo is not None and int(stat.st_mtime) <= when.timestamp()

    def if_range_holds(self, path):
        """No If-Range, or one naming the file's current time: a range may be sent."""
        condition = self.headers.get("If-Range")
        return condition is None or condition == self.date_time_string(int(os.stat(path).st_mtime))

    def send_head(self):
        url = urllib.parse.urlsplit(self.path)
        path = self.translate_path(url.path)
        if os.path.isdir(path):
            # The folder's index.html, or the plain server's answer (a redirect, a listing).
            index = os.path.join(path, "index.html")
            if not url.path.endswith("/") or not os.path.isfile(index):
                return super().send_head()
            path = index
        if not os.path.isfile(path) or path.endswith(tuple(ext for _, ext in ENCODINGS)):
            self.send_error(404, "File not found")
            return None
        accepted = accepted_encodings(self.headers.get("Accept-Encoding"))
        chosen, served = None, path
        # A range is of the file itself: an answer in parts is never compressed.
        ranged = self.headers.get("Range") is not None and self.if_range_holds(path)
        for encoding, ext in ENCODINGS if not ranged else ():
            copy = path + ext
            if encoding in accepted and os.path.isfile(copy) and os.stat(copy).st_mtime_ns >= os.stat(path).st_mtime_ns:
                chosen, served = encoding, copy
                break
        try:
            f = open(served, "rb")
        except OSError:
            self.send_error(404, "File not found")
            return None
        try:
            stat = os.stat(path)   # the file's own time, whichever copy is sent
            length = os.fstat(f.fileno()).st_size
            version = urllib.parse.parse_qs(url.query).get("v", [""])[0]
            immutable = version and version == content_version(path)
            if self.not_modified_since(stat):
                f.close()
                self.send_response(304)
                self.send_header("Cache-Control", LONG_CACHE if immutable else "no-cache")
                self.end_headers()
                return None
            span = byte_range(self.headers.get("Range"), length) if ranged else None
            if span == "unsatisfiable":
                f.close()
                self.send_response(416)
                self.send_header("Content-Range", f"bytes */{length}")
                self.send_header("Content-Length", "0")
                self.end_headers()
                return None
            if span:
                f.seek(span[0])
                self.send_response(206)
                self.send_header("Content-Range", f"bytes {span[0]}-{span[1]}/{length}")
                length = span[1] - span[0] + 1
                f = Part(f, length)
            else:
                self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            if not chosen:
                self.send_header("Accept-Ranges", "bytes")
            if chosen:
                self.send_header("Content-Encoding", chosen)
            if any(os.path.isfile(path + ext) for _, ext in ENCODINGS):
                self.send_header("Vary", "Accept-Encoding")
            self.send_header("Content-Length", str(length))
            self.send_header("Last-Modified", self.date_time_string(int(stat.st_mtime)))
            self.send_header("Cache-Control", LONG_CACHE if immutable else "no-cache")
            self.end_headers()
            return f
        except Exception:
            f.close()
            raise


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    verbose = False

    def handle_error(self, request, client_address):
        # A browser that leaves a page drops its connections mid-answer: nothing went wrong.
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)


def serve(directory, port=0, address="127.0.0.1", verbose=False, handler=None):
    """The server running on a thread of its own; its port is server.server_address[1]."""
    server = Server((address, port), functools.partial(handler or Handler, directory=directory))
    server.verbose = verbose
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main():
    parser = argparse.ArgumentParser(description="Serves the web build with its compressed copies.")
    parser.add_argument("--port", type=int, default=8000)
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("directory")
    args = parser.parse_args()
    if not os.path.isdir(args.directory):
        print(f"web-serve.py: no folder {args.directory} (make web first)", file=sys.stderr)
        return 1
    try:
        server = Server((args.bind, args.port), functools.partial(Handler, directory=args.directory))
    except OSError as error:
        print(f"web-serve.py: cannot listen on {args.bind}:{args.port}: {error.strerror}", file=sys.stderr)
        return 1
    server.verbose = True
    print(f"Serving {args.directory} at http://{args.bind}:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
