"""The page's start on a slow phone network, in headless Chromium under DevTools' network
conditions (1.6 Mb/s down, 150 ms round trip, the cache off): "Window" pressed as soon as the
question is shown, then the times until the question could be pressed, the first frame and a
second of music heard, the bytes fetched before the first frame file by file, and the main
thread's long tasks.
As a web-suite test (test_load_on_slow_network) it checks what the page does, never how fast:
each file the show needs requested once, all of them before the module has arrived, the module
and the scripts sent compressed, the module as application/wasm, names that carry their content
cached for good and the page revalidated; then the show starts from the early press and plays.
Firefox cannot be throttled through WebDriver BiDi: there test_load_from_slow_server puts the
same speed and round trip into the server (one shared link) and checks the same from its side.
As a benchmark: load_test.py [--runs N] [--plain] [--cpu-slowdown F] BUILD_WEB_DIR serves the folder with
scripts/web-serve.py (--plain: Python's own http.server, nothing compressed) and prints the
figures of each run and their medians."""
import argparse
import functools
import http.server
import importlib
import os
import statistics
import sys
import threading
import time
import urllib.parse

DOWN_BYTES_PER_S = 1.6e6 / 8
UP_BYTES_PER_S = 675e3 / 8
ROUND_TRIP_MS = 150

# Marks, on the page's own clock (ms since it began), when the question is shown, when a
# second of music has been heard, and each long task of the main thread.
MARKS = """(function() {
    var marks = window.pellumLoadMarks = {question: null, heard: null, longTasks: []};
    try {
        new PerformanceObserver(function(list) {
            list.getEntries().forEach(function(e) { marks.longTasks.push([e.startTime, e.duration]); });
        }).observe({type: 'longtask', buffered: true});
    } catch (error) {}
    function watch() {
        var question = document.getElementById('question');
        if (marks.question === null && question && question.classList.contains('shown'))
            marks.question = performance.now();
        var audio = window.Module && Module.pellumAudio;
        if (marks.heard === null && audio && audio.playing && audio.lastMs >= 1000)
            marks.heard = performance.now();
        if (marks.heard === null) requestAnimationFrame(watch);
    }
    requestAnimationFrame(watch);
})();"""


def throttle(page, on):
    if on:
        page.command("Network.emulateNetworkConditions", offline=False, latency=ROUND_TRIP_MS,
                     downloadThroughput=DOWN_BYTES_PER_S, uploadThroughput=UP_BYTES_PER_S)
    else:
        page.command("Network.emulateNetworkConditions", offline=False, latency=0,
                     downloadThroughput=-1, uploadThroughput=-1)


def requests_of(events, base):
    """Each request to the server, by path with its query: when it was sent and finished
    (DevTools' clock, s), its response headers, its bytes on the wire (headers included) and
    the chunks (time, bytes) that brought them."""
    by_id, files = {}, {}
    for event in events:
        method, params = event.get("method"), event.get("params", {})
        if method == "Network.requestWillBeSent" and params["request"]["url"].startswith(base):
            name = params["request"]["url"][len(base):] or "index.html"
            record = {"name": name, "sent": params["timestamp"], "wall": params["wallTime"], "finished": None,
                      "headers": {}, "status": None, "bytes": 0, "chunks": [], "type": params.get("type")}
            by_id[params["requestId"]] = record
            files.setdefault(name, []).append(record)
        record = by_id.get(params.get("requestId"))
        if not record:
            continue
        if method == "Network.responseReceived":
            record["headers"] = {k.lower(): v for k, v in params["response"]["headers"].items()}
            record["status"] = params["response"]["status"]
        elif method == "Network.dataReceived":
            record["chunks"].append((params["timestamp"], params["encodedDataLength"]))
        elif method == "Network.loadingFinished":
            record["finished"] = params["timestamp"]
            record["bytes"] = params["encodedDataLength"]
    return files


def load_once(page, base, wait_heard=30, cpu_slowdown=1):
    """One cold start on the slow network, "Window" pressed as soon as it can be. The figures
    (ms from the page's start) and the requests; the show is left running."""
    import web_test
    marks = page.command("Page.addScriptToEvaluateOnNewDocument", source=MARKS)["identifier"]
    page.command("Network.enable")
    page.command("Network.setCacheDisabled", cacheDisabled=True)
    try:
        page.navigate("about:blank")
        throttle(page, True)
        page.command("Emulation.setCPUThrottlingRate", rate=cpu_slowdown)
        page.command("Page.navigate", url=base + "index.html")
        page.wait_for("window.pellumLoadMarks && window.pellumLoadMarks.question !== null", 120, "the start question")
        web_test.click(page, "window")
        page.wait_for("window.pellumPage.firstFrameMs !== null", 60, "the first frame after the click")
        page.wait_for("window.pellumLoadMarks.heard !== null", wait_heard, "a second of music heard")
        figures = page.evaluate("""(function() {
            var m = window.pellumLoadMarks, p = window.pellumPage;
            return {question: m.question, clicked: p.clickedAt, firstFrame: p.clickedAt + p.firstFrameMs,
                    heard: m.heard, longTasks: m.longTasks, origin: performance.timeOrigin}; })()""")
        page.evaluate("0")   # takes in the network events that arrived meanwhile
        files = requests_of(page.events, base)
    finally:
        throttle(page, False)
        page.command("Emulation.setCPUThrottlingRate", rate=1)
        page.command("Network.setCacheDisabled", cacheDisabled=False)
        page.command("Network.disable")
        page.command("Page.removeScriptToEvaluateOnNewDocument", identifier=marks)
    # DevTools' clock against the page's: the page's request was sent as the page began.
    document = files["index.html"][0]
    offset = document["sent"] - (document["wall"] * 1000 - figures["origin"]) / 1000
    first_frame_at = offset + figures["firstFrame"] / 1000
    for records in files.values():
        for r in records:
            r["before_first_frame"] = r["bytes"] if r["finished"] and r["finished"] <= first_frame_at else \
                sum(size for at, size in r["chunks"] if at <= first_frame_at)
            r["sent_ms"] = (r["sent"] - offset) * 1000
            r["finished_ms"] = (r["finished"] - offset) * 1000 if r["finished"] else None
    return figures, files


def report(figures, files):
    lines = [f"question pressable {figures['question'] / 1000:.2f} s, pressed {figures['clicked'] / 1000:.2f} s, "
             f"first frame {figures['firstFrame'] / 1000:.2f} s, a second of music heard {figures['heard'] / 1000:.2f} s"]
    total = 0
    for name, records in sorted(files.items(), key=lambda item: item[1][0]["sent"]):
        for r in records:
            total += r["before_first_frame"]
            lines.append(f"  {name[:60]:60} {r['headers'].get('content-encoding', '-'):5} sent {r['sent_ms'] / 1000:6.2f} s"
                         f" done {(r['finished_ms'] or 0) / 1000:6.2f} s  {r['bytes'] / 1000:8.1f} kB,"
                         f" {r['before_first_frame'] / 1000:8.1f} kB before the first frame")
    lines.append(f"  {total / 1000:.1f} kB before the first frame")
    tasks = figures["longTasks"]
    lines.append(f"  long tasks: {len(tasks)}, {sum(d for _, d in tasks):.0f} ms: " +
                 ", ".join(f"{d:.0f} ms at {s / 1000:.2f} s" for s, d in tasks))
    return "\n".join(lines)


SHOW_FILES = ("pellum.js", "pellum.wasm", "data/")


def test_load_on_slow_network(page, base, out):
    figures, files = load_once(page, base)
    show_files = {name: records for name, records in files.items() if name.startswith(SHOW_FILES)}
    paths = {urllib.parse.urlsplit(name).path for name in show_files}
    for needed in ("pellum.js", "pellum.wasm", "data/chicken-surplus.ogg", "data/txr1.jpg", "data/txr3.jpg",
                   "data/santa4.webp"):
        assert needed in paths, f"{needed} was not fetched (fetched: {sorted(files)})"
    assert "data/santa4.png" not in paths, "the logo came as PNG, not as its smaller WebP"
    for name, records in show_files.items():
        assert len(records) == 1, f"{name} was requested {len(records)} times (a preload not taken up)"
        assert "v=" in name, f"{name} does not name its content"
        cache = records[0]["headers"].get("cache-control", "")
        assert "immutable" in cache and "max-age=31536000" in cache, f"{name}: Cache-Control '{cache}'"
    page_cache = files["index.html"][0]["headers"].get("cache-control", "")
    assert page_cache == "no-cache", f"the page itself is cached: Cache-Control '{page_cache}'"
    wasm = next(records[0] for name, records in show_files.items() if name.startswith("pellum.wasm"))
    late = [name for name, records in show_files.items() if records[0]["sent"] >= wasm["finished"]]
    assert not late, f"requested only once the module had arrived: {late}"
    assert wasm["headers"].get("content-type") == "application/wasm", wasm["headers"].get("content-type")
    for name, records in files.items():
        if name.startswith(("index.html", "pellum.js", "pellum.wasm")):
            encoding = records[0]["headers"].get("content-encoding")
            assert encoding in ("br", "gzip"), f"{name} came with Content-Encoding {encoding}"
            assert records[0]["headers"].get("vary") == "Accept-Encoding", f"{name}: no Vary header"
    assert figures["question"] <= figures["clicked"] <= figures["firstFrame"] <= figures["heard"], figures
    import web_test
    web_test.press_escape(page)
    page.wait_for(web_test.panel_shown("end"), 10, "the end after Escape")
    return report(figures, files).splitlines()[0]


class SharedLink:
    """One slow link for every connection of a server: each chunk waits for its turn at the rate."""

    def __init__(self, bytes_per_s):
        self.bytes_per_s = bytes_per_s
        self.lock = threading.Lock()
        self.free_at = 0.0

    def pass_through(self, size):
        with self.lock:
            start = max(time.monotonic(), self.free_at)
            self.free_at = start + size / self.bytes_per_s
            wait = self.free_at - time.monotonic()
        if wait > 0:
            time.sleep(wait)


def throttled_server(directory):
    """scripts/web-serve.py's handler behind a shared link of the slow network's speed and round
    trip, for a browser DevTools cannot throttle; server.requests records what was asked for:
    name (path and query), when it came and when its last byte left (time.monotonic), encoding."""
    import web_test   # noqa: F401  (puts scripts/ on the path)
    web_serve = importlib.import_module("web-serve")
    link = SharedLink(DOWN_BYTES_PER_S)
    requests = []

    class Throttled(web_serve.Handler):
        def send_head(self):
            time.sleep(ROUND_TRIP_MS / 1000)
            self.record = {"name": self.path.lstrip("/") or "index.html", "came": time.monotonic(),
                           "finished": None, "encoding": None}
            requests.append(self.record)
            return super().send_head()

        def send_header(self, keyword, value):
            if keyword.lower() == "content-encoding":
                self.record["encoding"] = value
            super().send_header(keyword, value)

        def copyfile(self, source, outputfile):
            while True:
                chunk = source.read(16384)
                if not chunk:
                    break
                link.pass_through(len(chunk))
                outputfile.write(chunk)
            self.record["finished"] = time.monotonic()

    server = web_serve.serve(directory, handler=Throttled)
    server.requests = requests
    return server


def test_load_from_slow_server(page, base, out, build):
    """The same behaviour where the browser cannot be throttled (Firefox): the server is."""
    import web_test
    server = throttled_server(build)
    marks = page.command("Page.addScriptToEvaluateOnNewDocument", source=MARKS)["identifier"]
    try:
        web_test.open_page(page, "about:blank")
        page.command("Runtime.evaluate", expression=f"location.href = 'http://127.0.0.1:{server.server_address[1]}/index.html'")
        page.wait_for("window.pellumLoadMarks && window.pellumLoadMarks.question !== null", 120, "the start question")
        web_test.click(page, "window")
        page.wait_for("window.pellumPage.firstFrameMs !== null", 60, "the first frame after the click")
        page.wait_for("window.pellumLoadMarks.heard !== null", 30, "a second of music heard")
        figures = page.evaluate("""(function() {
            var m = window.pellumLoadMarks, p = window.pellumPage;
            return {question: m.question, clicked: p.clickedAt, firstFrame: p.clickedAt + p.firstFrameMs,
                    heard: m.heard}; })()""")
        web_test.press_escape(page)
        page.wait_for(web_test.panel_shown("end"), 10, "the end after Escape")
    finally:
        page.command("Page.removeScriptToEvaluateOnNewDocument", identifier=marks)
        server.shutdown()
    shown = {}
    for r in server.requests:
        shown.setdefault(r["name"], []).append(r)
    show_files = {name: records for name, records in shown.items() if name.startswith(SHOW_FILES)}
    paths = {urllib.parse.urlsplit(name).path for name in show_files}
    assert paths >= {"pellum.js", "pellum.wasm", "data/chicken-surplus.ogg", "data/txr1.jpg", "data/txr3.jpg",
                     "data/santa4.webp"}, f"fetched: {sorted(shown)}"
    for name, records in show_files.items():
        assert len(records) == 1, f"{name} was requested {len(records)} times (a preload not taken up)"
    wasm = next(records[0] for name, records in show_files.items() if name.startswith("pellum.wasm"))
    late = [name for name, records in show_files.items() if records[0]["came"] >= wasm["finished"]]
    assert not late, f"requested only once the module had arrived: {late}"
    for name, records in shown.items():
        if name.startswith(("index.html", "pellum.js", "pellum.wasm")):
            assert records[0]["encoding"] in ("br", "gzip"), f"{name} came with Content-Encoding {records[0]['encoding']}"
    assert figures["question"] <= figures["clicked"] <= figures["firstFrame"] <= figures["heard"], figures
    return (f"question pressable {figures['question'] / 1000:.2f} s, first frame {figures['firstFrame'] / 1000:.2f} s,"
            f" a second of music heard {figures['heard'] / 1000:.2f} s (throttled by the server)")


def main():
    parser = argparse.ArgumentParser(description="Times the page's start on a slow phone network.")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--plain", action="store_true", help="serve with python3 -m http.server's handler")
    parser.add_argument("--cpu-slowdown", type=float, default=1, help="as Lighthouse's mobile run: 4")
    parser.add_argument("build")
    args = parser.parse_args()
    here = os.path.dirname(os.path.abspath(__file__))
    sys.path.insert(0, here)
    import web_test
    if args.plain:
        class Plain(http.server.SimpleHTTPRequestHandler):
            def log_message(self, *args):
                pass
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Plain, directory=args.build))
        threading.Thread(target=server.serve_forever, daemon=True).start()
    else:
        server = web_test.serve(args.build)
    base = f"http://127.0.0.1:{server.server_address[1]}/"
    results = []
    try:
        with web_test.browser_page("chromium") as page:
            for run in range(args.runs):
                figures, files = load_once(page, base, cpu_slowdown=args.cpu_slowdown)
                print(f"run {run + 1}: " + report(figures, files), flush=True)
                results.append(figures)
                page.navigate("about:blank")
                time.sleep(1)
    finally:
        server.shutdown()
    def median(key):
        return statistics.median(r[key] for r in results) / 1000
    print(f"median of {len(results)}: question pressable {median('question'):.2f} s, first frame "
          f"{median('firstFrame'):.2f} s, a second of music heard {median('heard'):.2f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
