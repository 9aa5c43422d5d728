"""The page's start on a slow phone network, in headless Chromium under DevTools' network
conditions (1.6 Mb/s down, 150 ms round trip, the cache off): "Window" pressed as soon as the
question is shown, then the times until the question could be pressed, the first frame and a
second of music heard, the bytes fetched before the first frame file by file, and the main
thread's long tasks.
As a web-suite test (test_load_on_slow_network) it checks what the page does, never how fast:
what the first frame needs (the module, the logo, the music's first seconds as a byte range)
requested at once, before the module has arrived; what the show draws or plays only later (the
surface images, the rest of the music) requested once those have come, and not waited for; each
file once; the module and the scripts sent compressed, the module as application/wasm, names that
carry their content cached for good and the page revalidated; then the show starts from the
early press and plays.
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
            asked = {k.lower(): v for k, v in params["request"].get("headers", {}).items()}
            record = {"name": name, "sent": params["timestamp"], "wall": params["wallTime"], "finished": None,
                      "headers": {}, "status": None, "bytes": 0, "chunks": [], "type": params.get("type"),
                      "range": asked.get("range")}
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
MUSIC = "data/chicken-surplus.ogg"
FIRST_FILES = ("pellum.js", "pellum.wasm", "data/santa4.webp", MUSIC)
LATER_FILES = ("data/txr1.jpg", "data/txr3.jpg")
# Fetched once the show has started, not with the rest: the large face's atlas.
LATER_FILE = "data/font_large.webp"


def first_and_later(show_files, sent, finished):
    """The show's requests split as the page makes them: those of the first frame (the module,
    the logo, the music's first bytes) and those made once they have come (the surface images,
    the rest of the music). Checks each file asked for once (the music: its head, then its rest,
    each a byte range answered in part) and each of the first before the module had arrived, each
    of the later ones after the first had all come. sent, finished: a record's times."""
    paths = {}
    for name, records in show_files.items():
        paths.setdefault(urllib.parse.urlsplit(name).path, []).extend(records)
    assert set(paths) >= set(FIRST_FILES) | set(LATER_FILES), f"fetched: {sorted(paths)}"
    assert "data/santa4.png" not in paths, "the logo came as PNG, not as its smaller WebP"
    for path, records in paths.items():
        wanted = 2 if path == MUSIC else 1
        assert len(records) == wanted, f"{path} was requested {len(records)} times, not {wanted} (a preload not taken up)"
    head, rest = sorted(paths[MUSIC], key=sent)
    assert head["range"] == "bytes=0-49151" and head["status"] == 206, f"the music's first request: {head}"
    assert rest["range"] == "bytes=49152-" and rest["status"] == 206, f"the rest of the music: {rest}"
    first = [records[0] for path, records in paths.items() if path in FIRST_FILES] + [head]
    later = [records[0] for path, records in paths.items() if path in LATER_FILES] + [rest]
    wasm = paths["pellum.wasm"][0]
    early = [r["name"] for r in first if sent(r) >= finished(wasm)]
    assert not early, f"requested only once the module had arrived: {early}"
    assert all(finished(r) is not None for r in first), f"a first file did not arrive: {first}"
    came = max(finished(r) for r in first)
    # DevTools' and the page's clocks are read apart: a millisecond either way is one moment.
    soon = [r["name"] for r in later if sent(r) < came - 0.002]
    assert not soon, f"requested before the first frame's files had come: {soon}"
    return first, later


def test_load_on_slow_network(page, base, out):
    figures, files = load_once(page, base)
    show_files = {name: records for name, records in files.items() if name.startswith(SHOW_FILES)}
    for name, records in show_files.items():
        for r in records:
            assert "v=" in name, f"{name} does not name its content"
            cache = r["headers"].get("cache-control", "")
            assert "immutable" in cache and "max-age=31536000" in cache, f"{name}: Cache-Control '{cache}'"
    page_cache = files["index.html"][0]["headers"].get("cache-control", "")
    assert page_cache == "no-cache", f"the page itself is cached: Cache-Control '{page_cache}'"
    first, later = first_and_later(show_files, lambda r: r["sent"], lambda r: r["finished"])
    wasm = next(records[0] for name, records in show_files.items() if name.startswith("pellum.wasm"))
    # The show starts before what it draws or plays later has all come.
    first_frame_at = wasm["sent"] + (figures["firstFrame"] - wasm["sent_ms"]) / 1000
    waited = [r["name"] for r in later if r["finished"] is not None and r["finished"] <= first_frame_at]
    assert not waited, f"the show waited for what it needs only later: {waited}"
    # The large face's atlas waits for the show's first frame.
    early_atlas = [name for name, records in show_files.items()
                   if name.startswith(LATER_FILE) and records[0]["sent"] < first_frame_at]
    assert not early_atlas, f"requested before the show's first frame: {early_atlas}"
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


# Each check of the clock while the music streams: how far the show's clock (Module.pellumAudio's
# lastMs) is from what is heard (the context's time since the music's start, less its latency).
CLOCK_AGAINST_HEARD = """(function() {
    var a = Module.pellumAudio, c = a.context;
    var heard = (c.currentTime - a.startAt - (c.outputLatency || c.baseLatency || 0)) * 1000;
    return {clock: a.lastMs, heard: heard, complete: a.complete, waiting: a.waiting, frames: a.frames,
            rate: a.rate, waits: a.waits, line: document.getElementById('wait-line').textContent,
            drawn: window.pellumPage.frameMs.length};
})()"""
# The clock may trail what is heard by a frame and lead it by nothing more than rounding.
CLOCK_SLACK_MS = 50
# Below the music's bitrate (168 kb/s): it cannot keep up.
SLOW_BYTES_PER_S = 60e3 / 8
# The network stops once about three seconds of the music have come (the show starts on two),
# for this long.
MUSIC_STOP_AFTER_BYTES = 64 * 1024
MUSIC_STOP_S = 5


def screen(page):
    return page.command("Page.captureScreenshot", format="png")["data"]


def open_served(page, server, query=""):
    """Opens the page (with query) from server, from a blank page, as a followed link does."""
    import web_test
    web_test.open_page(page, "about:blank")
    page.command("Runtime.evaluate",
                 expression=f"location.href = 'http://127.0.0.1:{server.server_address[1]}/index.html{query}'")


def press_window_served(page, server, query=""):
    """The page (with query) from server, "Window" pressed as soon as the question is there."""
    import web_test
    open_served(page, server, query)
    page.wait_for(web_test.panel_shown("question") + " && window.pellumPage", 30, "the start question")
    web_test.click(page, "window")


def test_music_streams_on_slow_network(page, base, out, build):
    """From a server that holds the slow network (so that both browsers see it, and its link
    can stop): Window pressed at once, the page says the show starts in a moment and starts it
    by itself. Once three seconds of music have come, the network stops for 5 s: the music
    plays what it has, then the clock and the picture hold and a line says it waits for the
    music; the show goes on once more has arrived, its clock following what is heard while the
    music still arrives. Then a link slower than the music: the picture holds again, and
    nothing breaks."""
    import web_test
    notes = []
    server = throttled_server(build, music_stop=(MUSIC_STOP_AFTER_BYTES, MUSIC_STOP_S))
    # The stop comes once the show has started: the music's first bytes come beside the
    # module's, and its first 64 KB can pass while the logo still arrives, so the music is held
    # there until the first frame.
    server.stop_armed.clear()
    try:
        open_served(page, server)
        page.wait_for(web_test.panel_shown("question") + " && window.pellumPage", 30, "the start question")
        assert not page.evaluate("window.pellumPage.ready"), "the show was ready before its files could arrive"
        web_test.click(page, "window")
        page.wait_for("document.getElementById('wait-line').textContent.indexOf('starts in a moment') >= 0", 5,
                      "the line saying the show starts in a moment")
        page.wait_for("window.pellumPage.firstFrameMs !== null", 60, "the show starting by itself")
        server.stop_armed.set()
        started = page.evaluate(CLOCK_AGAINST_HEARD)
        assert not started["complete"], "all of the music had come before the show started"
        page.wait_for("Module.pellumAudio.waiting", 10, "the clock waiting for the music")
        held = page.evaluate(CLOCK_AGAINST_HEARD)
        assert server.stopped_at is not None, "the show waited before the network stopped"
        assert "Waiting for the music" in held["line"], held
        first = screen(page)
        time.sleep(0.5)
        later = page.evaluate(CLOCK_AGAINST_HEARD)
        assert later["waiting"], "the network came back too soon for the check"
        assert later["clock"] == held["clock"], f"the clock moved while waiting: {held} {later}"
        assert later["drawn"] > held["drawn"], "no frames were drawn while waiting"
        assert screen(page) == first, "the picture moved while waiting for the music"
        notes.append(f"held at {held['clock'] / 1000:.2f} s")
        page.wait_for("!Module.pellumAudio.waiting", 20, "the show going on once the network is back")
        back = time.monotonic() - server.stopped_at
        # From here on the link is slower than the music.
        server.link.bytes_per_s = SLOW_BYTES_PER_S
        assert back >= MUSIC_STOP_S, f"the show went on {back:.1f} s after the network stopped, before it came back"
        page.wait_for("document.getElementById('wait-line').textContent == ''", 2, "the waiting line gone")
        notes.append(f"went on {back:.1f} s after the network stopped")
        # While more still arrives, the clock is what is heard.
        checks = 0
        for _ in range(8):
            time.sleep(0.15)
            now = page.evaluate(CLOCK_AGAINST_HEARD)
            if now["complete"] or now["waiting"]:
                break
            assert -CLOCK_SLACK_MS <= now["heard"] - now["clock"] <= CLOCK_SLACK_MS, now
            assert now["clock"] > held["clock"], now
            checks += 1
        assert checks >= 3, f"only {checks} checks of the clock before the music had all come"
        notes.append(f"clock within {CLOCK_SLACK_MS} ms of what is heard in {checks} checks")
        # Slower than the music: it waits again, the picture holding, and nothing breaks.
        waits = held["waits"]
        page.wait_for(f"Module.pellumAudio.waits > {waits} && Module.pellumAudio.waiting", 30,
                      "waiting on a link slower than the music")
        slow = page.evaluate(CLOCK_AGAINST_HEARD)
        first = screen(page)
        time.sleep(0.5)
        assert screen(page) == first, "the picture moved while waiting on the slow link"
        assert page.evaluate("Module.pellumAudio.lastMs") == slow["clock"], "the clock moved while waiting"
        assert not page.evaluate(web_test.panel_shown("failed")), "the show failed on the slow link"
        notes.append(f"held again at {slow['clock'] / 1000:.1f} s on {SLOW_BYTES_PER_S * 8 / 1000:.0f} kb/s")
        errors = web_test.console_errors(page)
        assert not errors, f"console errors: {errors}"
        web_test.press_escape(page)
        page.wait_for(web_test.panel_shown("end"), 10, "the end after Escape")
    finally:
        server.shutdown()
    return "; ".join(notes)


# Slow enough that the page is still loading while each of its words is measured.
CRAWL_BYTES_PER_S = 40e3


def test_loading_words_fit_and_read(page, base, out, build):
    """The words of loading (the progress line under the question, the show starting in a
    moment, waiting for the music) at every screen size: nothing sideways or cut off, readable
    text, and axe-core finds nothing."""
    import page_test
    import web_test
    table, axe, seen = {}, {}, {}
    shots = os.path.join(out, "panels")
    os.makedirs(shots, exist_ok=True)
    server = throttled_server(build, music_stop=(MUSIC_STOP_AFTER_BYTES, 60), bytes_per_s=CRAWL_BYTES_PER_S)
    try:
        open_served(page, server)
        page.wait_for(web_test.panel_shown("question") + " && /Loading: \\d+ %/.test(document.getElementById('progress').textContent)",
                      30, "the progress line under the question")
        page_test.measure_panel(page, "question", shots, table, axe)
        seen["question"] = page.evaluate("document.getElementById('progress').textContent")
        page_test.reset_screen(page)
        web_test.click(page, "window")
        page.wait_for("/starts in a moment/.test(document.getElementById('wait-line').textContent)", 5,
                      "the show starting in a moment")
        page_test.measure_panel(page, "stage", shots, table, axe)
        seen["starting"] = page.evaluate("document.getElementById('wait-line').textContent")
        assert not page.evaluate("window.pellumPage.ready"), "the show became ready while its words were measured"
        page_test.reset_screen(page)
        server.link.bytes_per_s = DOWN_BYTES_PER_S
        page.wait_for("window.Module && Module.pellumAudio && Module.pellumAudio.waiting", 60, "waiting for the music")
        page_test.measure_panel(page, "stage", shots, table, axe)
        seen["waiting"] = page.evaluate("document.getElementById('wait-line').textContent")
        assert page.evaluate("Module.pellumAudio.waiting"), "the music came while its line was measured"
    finally:
        page_test.reset_screen(page)
        server.shutdown()
    assert_words_fit(table, axe)
    return "; ".join(f"'{text}'" for text in seen.values()) + \
        f" at {len(page_test.SCREENS)} screens each: nothing sideways or cut off; axe-core: no violation"


def assert_words_fit(table, axe):
    """page_test.measure_panel's findings: nothing sideways or cut off, readable, and no axe-core
    violation."""
    import page_test
    # The line over the picture lets taps through to the show (pointer-events: none), so no
    # point of the screen hits it; that is all 'unreachable' could say of it.
    for found in table.values():
        found["unreachable"] = [name for name in found["unreachable"] if name != "wait-line"]
    faults = [f"{where}: {'; '.join(page_test.panel_faults(found))}" for where, found in table.items()
              if page_test.panel_faults(found)]
    violations = [f"{panel}: {v['id']} ({', '.join(v['nodes'])})" for panel, found in axe.items() for v in found]
    assert not faults and not violations, " | ".join(faults + ["axe " + v for v in violations])


class SharedLink:
    """One slow link for every connection of a server: each chunk waits for its turn at the rate."""

    def __init__(self, bytes_per_s):
        self.bytes_per_s = bytes_per_s
        self.lock = threading.Lock()
        self.free_at = 0.0

    def stop(self, seconds):
        """Nothing passes for this long from now."""
        with self.lock:
            self.free_at = max(self.free_at, time.monotonic()) + seconds

    def pass_through(self, size):
        with self.lock:
            start = max(time.monotonic(), self.free_at)
            self.free_at = start + size / self.bytes_per_s
            wait = self.free_at - time.monotonic()
        if wait > 0:
            time.sleep(wait)


def throttled_server(directory, music_stop=None, bytes_per_s=DOWN_BYTES_PER_S, held=None):
    """scripts/web-serve.py's handler behind a shared link (server.link) of the slow network's
    speed and round trip, for a browser DevTools cannot throttle; server.requests records what
    was asked for: name (path and query), when it came and when its last byte left
    (time.monotonic), encoding. music_stop (bytes, seconds): the link stops for that long once
    that much of the music has gone, over its requests (at server.stopped_at); the music is held
    there until server.stop_armed is set. held: a threading.Event that the surface images' answers
    wait for."""
    import web_test   # noqa: F401  (puts scripts/ on the path)
    web_serve = importlib.import_module("web-serve")
    link = SharedLink(bytes_per_s)
    requests = []

    class Throttled(web_serve.Handler):
        def send_head(self):
            time.sleep(ROUND_TRIP_MS / 1000)
            if held is not None and "/data/txr" in self.path:
                held.wait(60)
            self.record = {"name": self.path.lstrip("/") or "index.html", "came": time.monotonic(),
                           "finished": None, "encoding": None, "range": self.headers.get("Range"), "status": None}
            requests.append(self.record)
            return super().send_head()

        def send_response(self, code, message=None):
            self.record["status"] = code
            super().send_response(code, message)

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
                if ".ogg" in self.path:
                    server.music_sent += len(chunk)
                if music_stop and ".ogg" in self.path and server.music_sent >= music_stop[0] and server.stopped_at is None:
                    server.stop_armed.wait(120)
                    server.stopped_at = time.monotonic()
                    link.stop(music_stop[1])
            self.record["finished"] = time.monotonic()

    server = web_serve.serve(directory, handler=Throttled)
    server.opened = time.monotonic()
    server.requests = requests
    server.link = link
    server.stopped_at = None
    server.music_sent = 0   # of all the music's requests: its first bytes, then the rest
    server.stop_armed = threading.Event()
    server.stop_armed.set()
    return server


FAST_BYTES_PER_S = 20e6
# The music's average bitrate (its bytes over its 96 s), and the least link it must keep up on.
MUSIC_BYTES_PER_S = 2082312 / 96.1
KEEP_UP_BYTES_PER_S = 1.5 * MUSIC_BYTES_PER_S


def test_music_keeps_up_on_a_link_of_its_bitrate_and_a_half(page, base, out, build):
    """On a link 1.5 times the music's bitrate, Window pressed at once: the show starts when it
    can, and from then on never waits, through the sheet's start (the surface images come before
    it) and on, while the music still arrives."""
    import web_test
    server = throttled_server(build, bytes_per_s=KEEP_UP_BYTES_PER_S)
    try:
        press_window_served(page, server)
        page.wait_for("window.pellumPage.firstFrameMs !== null", 90, "the show starting")
        started = time.monotonic()
        page.wait_for("Module.pellumAudio.lastMs >= 9000 || Module.pellumAudio.waits > 0", 30,
                      "nine seconds of the show")
        state = page.evaluate(CLOCK_AGAINST_HEARD)
        assert state["waits"] == 0, f"the show waited on a link of 1.5 times the music's bitrate: {state}"
        assert not state["complete"], "all of the music had come: the link was not the music's pace"
        assert not page.evaluate(web_test.panel_shown("failed")), "the show failed"
        web_test.press_escape(page)
        page.wait_for(web_test.panel_shown("end"), 10, "the end after Escape")
    finally:
        server.shutdown()
    return (f"{KEEP_UP_BYTES_PER_S * 8 / 1000:.0f} kb/s: started {started - server.opened:.1f} s after the link was"
            f" opened, 9 s played without a wait")


def test_pictures_awaited_before_the_sheet(page, base, out, build):
    """The surface images held back by the server: the show starts without them and plays the
    logo, then holds just before the sheet they are drawn on, saying so (the line fits every
    screen and passes axe-core), the picture still; a seek past it (Right) waits too. Once they
    have come the show goes on from the seek, sheet and all."""
    import web_test
    held = threading.Event()
    server = throttled_server(build, bytes_per_s=FAST_BYTES_PER_S, held=held)
    try:
        press_window_served(page, server)
        page.wait_for("window.pellumPage.firstFrameMs !== null", 30, "the show starting without its surface images")
        page.wait_for("Module.pellumAudio.waitingFor === 'pictures'", 15, "the show holding for the pictures")
        state = page.evaluate(CLOCK_AGAINST_HEARD)
        assert 4500 <= state["clock"] < 5000, f"held at {state['clock']} ms, not just before the sheet's 5 s"
        assert state["line"] == "Waiting for the pictures…", state
        first = screen(page)
        web_test.press_key(page, *web_test.PLAYER_KEYS["right"])
        time.sleep(0.5)
        later = page.evaluate(CLOCK_AGAINST_HEARD)
        assert later["waiting"] and later["clock"] < 5000, f"the seek went past the pictures: {later}"
        assert later["drawn"] > state["drawn"], "no frames were drawn while waiting"
        assert screen(page) == first, "the picture moved while waiting for the pictures"
        # Its line at every screen size.
        import page_test
        table, axe = {}, {}
        shots = os.path.join(out, "panels_pictures")
        os.makedirs(shots, exist_ok=True)
        page_test.measure_panel(page, "stage", shots, table, axe)
        page_test.reset_screen(page)
        assert page.evaluate("Module.pellumAudio.waitingFor") == "pictures", "the pictures came while their line was measured"
        assert_words_fit(table, axe)
        held.set()
        page.wait_for("!Module.pellumAudio.waiting && Module.pellumAudio.lastMs >= 9900", 15,
                      "the show going on from the seek once the pictures came")
        page.wait_for("document.getElementById('wait-line').textContent == ''", 2, "the waiting line gone")
        errors = web_test.console_errors(page)
        assert not errors, f"console errors: {errors}"
        gone_on = page.evaluate("Module.pellumAudio.lastMs")
        web_test.press_escape(page)
        page.wait_for(web_test.panel_shown("end"), 10, "the end after Escape")
    finally:
        held.set()
        server.shutdown()
    return f"held at {state['clock']} ms and after a seek at {later['clock']} ms; went on at {gone_on / 1000:.1f} s"


def test_start_past_the_sheet_waits_for_the_pictures(page, base, out, build):
    """A link that starts the show on the sheet (?start=30): with the surface images held back, the
    show does not start, saying it starts in a moment; once they come it starts at 30 s."""
    import web_test
    held = threading.Event()
    server = throttled_server(build, bytes_per_s=FAST_BYTES_PER_S, held=held)
    try:
        press_window_served(page, server, "?start=30")
        page.wait_for("/starts in a moment/.test(document.getElementById('wait-line').textContent)", 5,
                      "the show starting in a moment")
        time.sleep(2)
        assert page.evaluate("window.pellumPage.firstFrameMs === null"), "the show started without its pictures"
        # The music from 30 s is there too, so that any wait would be for the pictures.
        page.wait_for("Module.pellumAudio.frames >= 33 * Module.pellumAudio.rate", 30, "the music to 33 s decoded")
        assert page.evaluate("window.pellumPage.firstFrameMs === null"), "the show started without its pictures"
        held.set()
        page.wait_for("window.pellumPage.firstFrameMs !== null", 30, "the show starting once the pictures came")
        page.wait_for("Module.pellumAudio.lastMs >= 30500", 10, "the show playing from 30 s")
        state = page.evaluate(CLOCK_AGAINST_HEARD)
        assert state["waits"] == 0, f"the show waited: {state}"
        web_test.press_escape(page)
        page.wait_for(web_test.panel_shown("end"), 10, "the end after Escape")
    finally:
        held.set()
        server.shutdown()
    return f"held back 2 s: not started; then started, at {state['clock'] / 1000:.1f} s with no wait"


def test_load_from_slow_server(page, base, out, build):
    """The same behaviour where the browser cannot be throttled (Firefox): the server is."""
    import web_test
    server = throttled_server(build)
    marks = page.command("Page.addScriptToEvaluateOnNewDocument", source=MARKS)["identifier"]
    try:
        open_served(page, server)
        page.wait_for("window.pellumLoadMarks && window.pellumLoadMarks.question !== null", 120, "the start question")
        web_test.click(page, "window")
        page.wait_for("window.pellumPage.firstFrameMs !== null", 60, "the first frame after the click")
        page.wait_for("window.pellumLoadMarks.heard !== null", 30, "a second of music heard")
        figures = page.evaluate("""(function() {
            var m = window.pellumLoadMarks, p = window.pellumPage;
            return {question: m.question, clicked: p.clickedAt, firstFrame: p.clickedAt + p.firstFrameMs,
                    heard: m.heard, now: performance.now()}; })()""")
        figures["firstFrameAt"] = time.monotonic() - (figures["now"] - figures["firstFrame"]) / 1000
        web_test.press_escape(page)
        page.wait_for(web_test.panel_shown("end"), 10, "the end after Escape")
    finally:
        page.command("Page.removeScriptToEvaluateOnNewDocument", identifier=marks)
        server.shutdown()
    shown = {}
    for r in server.requests:
        shown.setdefault(r["name"], []).append(r)
    show_files = {name: records for name, records in shown.items() if name.startswith(SHOW_FILES)}
    first, later = first_and_later(show_files, lambda r: r["came"], lambda r: r["finished"])
    waited = [r["name"] for r in later if r["finished"] is not None and r["finished"] <= figures["firstFrameAt"]]
    assert not waited, f"the show waited for what it needs only later: {waited}"
    early_atlas = [name for name, records in show_files.items()
                   if name.startswith(LATER_FILE) and records[0]["came"] < figures["firstFrameAt"]]
    assert not early_atlas, f"requested before the show's first frame: {early_atlas}"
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
