"""The web build in headless Chromium (WebGL on SwiftShader, over the DevTools protocol) and then
in headless Firefox ESR (WebGL on llvmpipe, over WebDriver BiDi), served from 127.0.0.1 only:
the page loads without console errors; stepped frames match tests/golden, and stepped links it
cannot draw are refused on the page; greetings in other scripts and with emoji match the
desktop's stills (text_test.py); a click starts the show and its clock advances, with or
without an audio output; Escape, leaving full screen, a lost context and the music's end each end
it; "Play again" starts it anew. A greeting in the link is drawn as the desktop draws it, a
greeting the show cannot draw is refused on the page, and a greeting's text never becomes
markup. Pausing changes no pixel; the screen is kept awake while the show plays; Copy link hands
the clipboard a link that brings the greeting back. The wasm's own Vorbis decoder agrees with
the browser's; a tap starts the show on an emulated phone; the single-file page plays from
file://; a benchmark link reports its frame times in the title. A video link downloads a file
that ffmpeg reads back as the desktop's frames and the show's music (with a greeting too); a
video cancelled leaves no file; a browser without a video encoder and bad video links are
refused in one line. Each test opens a fresh page.
The refusal tables run whole in Chromium and one row each in Firefox: the rows differ only inside
the module, which is the same wasm in both browsers.
Usage: web_test.py BUILD_WEB_DIR GOLDEN_DIR OUT_DIR COMPARE_FRAMES_PROGRAM
(WEB_TEST_BROWSERS="chromium firefox" by default; WEB_TEST_ONLY="test_name ..." for some tests;
a name or browser that matches nothing fails the run). Stills go to OUT_DIR; scratch files go
under TMPDIR and are removed."""
import array
import base64
import concurrent.futures
import contextlib
import importlib
import json
import math
import operator
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.parse
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import bidi  # noqa: E402
import cdp  # noqa: E402
import text_test  # noqa: E402
import large_face_test  # noqa: E402
import load_test  # noqa: E402
import page_test  # noqa: E402

# Stepped frames against the desktop's golden frames: pixels with a channel that differs by more
# than 20/255 (8 %). Measured on SwiftShader against llvmpipe: 0, 520, 528, 531, 518 and 512 of
# 786432 pixels, from the filtering of the two software renderers. The limit leaves room for
# other SwiftShader versions while staying far under 1 % (7864).
GOLDEN_STEP = 20
MAX_DIFFERING_PIXELS = 2000
STEPPED_FRAMES = [150, 450, 1200, 2700, 4200, 5580]   # 2.5, 7.5, 20, 45, 70 and 93 s at 60 fps

CHROMIUM_FLAGS = [
    "--headless=new", "--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    "--window-size=1024,768", "--hide-scrollbars", "--remote-debugging-port=0",
    # Local traffic only: no browser services, and no name resolves but the loopback address.
    "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--disable-extensions",
    "--disable-default-apps", "--disable-domain-reliability", "--no-pings",
    "--disable-client-side-phishing-detection", "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1",
]


# The pages come from the server `make web-serve` runs (its compressed copies, its caching).
serve = importlib.import_module("web-serve").serve


def start_chromium(profile, extra_flags=()):
    browser = shutil.which("chromium") or shutil.which("chromium-browser")
    if not browser:
        raise RuntimeError("chromium is not installed (scripts/install-deps.sh --web)")
    # Its own scratch (the singleton socket's folder) inside the profile, which is removed after.
    scratch = os.path.join(profile, "tmp")
    os.makedirs(scratch, exist_ok=True)
    process = subprocess.Popen([browser, *CHROMIUM_FLAGS, *extra_flags, f"--user-data-dir={profile}", "about:blank"],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               env=dict(os.environ, TMPDIR=scratch))
    port_file = os.path.join(profile, "DevToolsActivePort")
    deadline = time.monotonic() + 30
    while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
        if time.monotonic() > deadline or process.poll() is not None:
            process.kill()
            raise RuntimeError("chromium did not open its DevTools port")
        time.sleep(0.1)
    with open(port_file) as f:
        port = int(f.readline())
    with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=10) as response:
        targets = json.load(response)
    page_url = next(t["webSocketDebuggerUrl"] for t in targets if t["type"] == "page")
    return process, cdp.Page(page_url)


@contextlib.contextmanager
def browser_page(browser, mock_audio=True):
    """The browser ("chromium" or "firefox") on a profile of its own, yielding its one page at
    1024 x 768 with its downloads going to page.downloads; the browser is closed and the profile
    removed after. Firefox without mock_audio plays to the machine's own output."""
    profile = tempfile.mkdtemp(prefix=f"pellum-{browser}-")
    process = page = None
    try:
        if browser == "chromium":
            process, page = start_chromium(profile)
            for domain in ("Runtime", "Log", "Page"):
                page.command(f"{domain}.enable")
            page.command("Emulation.setDeviceMetricsOverride", width=1024, height=768, deviceScaleFactor=1,
                         mobile=False)
        elif browser == "firefox":
            process, page = bidi.start_firefox(profile, mock_audio)
        else:
            raise ValueError(f"no browser '{browser}' (chromium or firefox)")
        page.browser = browser
        # Files the page downloads land here, without a question.
        page.downloads = os.path.join(profile, "downloads")
        os.makedirs(page.downloads)
        page.command("Browser.setDownloadBehavior", behavior="allow", downloadPath=page.downloads)
        yield page
    finally:
        if page:
            page.close()
        if process:
            process.terminate()
            process.wait(timeout=30)
        shutil.rmtree(profile, ignore_errors=True)


def open_page(page, url):
    """A fresh document for each test: whatever the last one left running or showing is gone."""
    page.navigate("about:blank")
    page.navigate(url)


def console_errors(page):
    page.evaluate("0")   # takes in the events that arrived since the last command
    errors = []
    for event in page.events:
        method, params = event["method"], event.get("params", {})
        if method == "Runtime.consoleAPICalled" and params.get("type") in ("error", "assert"):
            errors.append(" ".join(str(a.get("value", a.get("description", ""))) for a in params.get("args", [])))
        elif method == "Runtime.exceptionThrown":
            errors.append(params["exceptionDetails"].get("text", "exception"))
        elif method == "Log.entryAdded" and params["entry"].get("level") == "error":
            errors.append(params["entry"].get("text", ""))
    return errors


def screenshot(page, path):
    """The page's top left 1024 x 768 (the canvas, unscaled) as a PNG file at path."""
    shot = page.command("Page.captureScreenshot", format="png",
                        clip={"x": 0, "y": 0, "width": 1024, "height": 768, "scale": 1})
    with open(path, "wb") as f:
        f.write(base64.b64decode(shot["data"]))


def click(page, element_id):
    box = page.evaluate(f"(function() {{ var r = document.getElementById('{element_id}').getBoundingClientRect();"
                        " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
    for kind in ("mousePressed", "mouseReleased"):
        page.command("Input.dispatchMouseEvent", type=kind, x=box[0], y=box[1], button="left", clickCount=1)


def panel_shown(name):
    return f"document.getElementById('{name}').classList.contains('shown')"


def press_escape(page):
    for kind in ("rawKeyDown", "keyUp"):
        page.command("Input.dispatchKeyEvent", type=kind, key="Escape", code="Escape",
                     windowsVirtualKeyCode=27, nativeVirtualKeyCode=27)


# The question comes with the page; the show can start once the module, the images and the
# music's first seconds are there.
SHOW_READY = "window.pellumPage && window.pellumPage.ready"


def start_show(page, button):
    """From the question, once the show can start, starts it with one of its buttons ('window'
    or 'fullscreen') and waits for its first frame; the music position (ms) then."""
    page.wait_for(panel_shown("question") + " && " + SHOW_READY, 30, "the start question, ready")
    click(page, button)
    page.wait_for("window.pellumPage.firstFrameMs !== null", 10, "the first frame after the click")
    assert not page.evaluate(panel_shown("question")), "the question is still shown"
    return page.evaluate("Module.pellumAudio.lastMs")


def open_and_start(page, base, button="window"):
    open_page(page, base + "index.html")
    return start_show(page, button)


# Marks the moment the music's source node really stops (its ended event), whoever stops it.
WATCH_MUSIC_END = ("(function() { var a = Module.pellumAudio; window.musicEnded = false;"
                   " a.source.addEventListener('ended', function() { window.musicEnded = true; }); })()")


def expect_show_ended(page, what):
    """The end is shown, the music's source has stopped and the page's flag agrees."""
    page.wait_for(panel_shown("end"), 10, f"the end of the show after {what}")
    page.wait_for("window.musicEnded", 5, f"the music stopping after {what}")
    assert not page.evaluate("Module.pellumAudio.playing"), f"the music is flagged as playing after {what}"


def test_page_loads_without_console_errors(page, base, out):
    # The question comes at once; the show is ready once the images and the music's first
    # seconds are decoded, and all of the music follows.
    open_page(page, base + "index.html")
    page.wait_for(panel_shown("question"), 30, "the start question")
    page.wait_for(SHOW_READY, 30, "the show ready to start")
    page.wait_for("Module.pellumAudio.complete && document.getElementById('progress').textContent == ''", 30,
                  "all of the music, and the progress line gone")
    errors = console_errors(page)
    assert not errors, f"console errors: {errors}"
    return "start question shown at once, then everything loaded"


def test_stepped_frames_match_golden(page, base, out, golden, compare_frames):
    figures = []
    for frame in STEPPED_FRAMES:
        started = time.monotonic()
        open_page(page, base + f"index.html?frame={frame}&fps=60")
        page.wait_for(f"document.title == 'done {frame}'", 120, f"stepped frame {frame}")
        seconds = time.monotonic() - started
        errors = console_errors(page)
        assert not errors, f"frame {frame}: console errors: {errors}"
        name = f"frame_{frame:06d}.png"
        path = os.path.join(out, name)
        screenshot(page, path)
        report = subprocess.run([compare_frames, os.path.join(golden, name), path, str(GOLDEN_STEP), "0"],
                                capture_output=True, text=True)
        match = re.match(r"[^:]*: (\d+) pixels differ ", report.stdout)
        assert report.returncode == 0 and match, f"{name}: cannot compare ({report.stdout}{report.stderr})"
        differing = int(match.group(1))
        percent = 100.0 * differing / (1024 * 768)
        figures.append(f"{name}: {differing} px ({percent:.3f} %) differ by > {GOLDEN_STEP}/255, {seconds:.1f} s")
        assert differing <= MAX_DIFFERING_PIXELS, figures[-1]
    return "; ".join(figures)


def link_greeting(text):
    """The page's encoding of a greeting: base64url of its UTF-8 bytes, without padding."""
    data = text if isinstance(text, bytes) else text.encode("utf-8")
    return base64.urlsafe_b64encode(data).decode("ascii").rstrip("=")


def stepped_still(page, base, frame, path, greeting=None):
    """Draws stepped frame FRAME (with the greeting, if any) and saves the still to PATH."""
    query = f"frame={frame}&fps=60" + (f"&greeting={link_greeting(greeting)}" if greeting is not None else "")
    open_page(page, base + "index.html?" + query)
    page.wait_for(f"document.title == 'done {frame}'", 120, f"stepped frame {frame}")
    errors = console_errors(page)
    assert not errors, f"frame {frame}: console errors: {errors}"
    screenshot(page, path)


def differing_pixels(compare_frames, reference, frame, step=GOLDEN_STEP):
    """Pixels of FRAME with a channel that differs from REFERENCE by more than STEP/255."""
    report = subprocess.run([compare_frames, reference, frame, str(step), "0"], capture_output=True, text=True)
    match = re.match(r"[^:]*: (\d+) pixels differ ", report.stdout)
    assert match, f"{frame}: cannot compare ({report.stdout}{report.stderr})"
    return int(match.group(1))


# The example greeting's golden frame (drawn by the desktop): its first slot, with accents.
GREETING_FRAME = 600
# Pixels the greeting's text must change in that frame; its words replace the show's own.
GREETING_MIN_CHANGE = 2000


def test_greeting_link_round_trip(page, base, out, golden, compare_frames, example):
    with open(example, "rb") as f:
        greeting = f.read()
    assert "Małgorzata".encode("utf-8") in greeting, "the example greeting lost its accented names"
    own = os.path.join(out, f"greeting_own_{GREETING_FRAME:06d}.png")
    mine = os.path.join(out, f"greeting_{GREETING_FRAME:06d}.png")
    stepped_still(page, base, GREETING_FRAME, own)
    stepped_still(page, base, GREETING_FRAME, mine, greeting)
    # As the desktop draws the same greeting, and unlike the show's own text.
    desktop = differing_pixels(compare_frames, os.path.join(golden, "greeting", f"frame_{GREETING_FRAME:06d}.png"), mine)
    assert desktop <= MAX_DIFFERING_PIXELS, f"{desktop} px differ from the desktop's still of the greeting"
    changed = differing_pixels(compare_frames, own, mine)
    assert changed > GREETING_MIN_CHANGE, f"the greeting changed only {changed} px of the show's own still"
    return (f"link of {len(link_greeting(greeting))} characters for {len(greeting)} bytes; frame {GREETING_FRAME}: "
            f"{desktop} px differ from the desktop's golden still, {changed} px from the show's own still "
            f"(by > {GOLDEN_STEP}/255)")


def table_rows(page, table, firefox_row):
    """A refusal table's rows for this page's browser: all of them in Chromium, only the one at
    firefox_row in Firefox (the others differ only inside the module, the same wasm in both)."""
    return list(table) if page.browser == "chromium" else [table[firefox_row]]


TOO_MANY_PARAGRAPHS = ("\n\n".join(f"Paragraph {n}" for n in range(11)),
                       "line 21: more than nine paragraphs after the title")
# Links to greetings the show cannot draw, each refused with its one line. The last is not
# base64url at all and is refused by the page before the show loads.
GREETING_REFUSALS = [
    (link_greeting(TOO_MANY_PARAGRAPHS[0]), TOO_MANY_PARAGRAPHS[1]),
    (link_greeting("Merry Christmas\n\n\u039a\u03b1\u03bb\u03ac\u0007 \u03a7\u03c1\u03b9\u03c3\u03c4\u03bf\u03cd\u03b3\u03b5\u03bd\u03bd\u03b1"),
     "line 3: the font has no character U+0007"),
    (link_greeting("Merry Christmas\n\n\u0421\n\u0420\n\u0416\n\u0414 \U0001F384"),
     "line 6: a paragraph of more than three lines"),
    (link_greeting(b"Title\n\nNo\xebl\n"), "line 3, column 3: not UTF-8 (a character cut short)"),
    ("Tm9<br>", "the link does not hold base64url text"),
]
# Firefox's row: bytes that are not UTF-8 go through the page's decoding of the link and reach
# the module's reader as they were.
FIREFOX_GREETING_REFUSAL = 3


def test_greeting_refused_on_page(page, base, out):
    notes = []
    for link, line in table_rows(page, GREETING_REFUSALS, FIREFOX_GREETING_REFUSAL):
        open_page(page, base + "index.html?greeting=" + urllib.parse.quote(link))
        page.wait_for(panel_shown("refused"), 30, f"the refusal of '{line}'")
        shown = page.evaluate("document.getElementById('refusal').textContent")
        title = page.evaluate("document.title")
        assert shown == line, f"the page shows '{shown}', expected '{line}'"
        assert title == "failed: " + line, f"title '{title}'"
        assert not page.evaluate(panel_shown("question")), "the show offered to start"
        errors = console_errors(page)
        assert errors == ["pellum: greeting: " + line], f"errors {errors}"
        notes.append(line)
    # The same refusal in the Make your own panel, for a draft, with nothing in the console.
    open_page(page, base + "index.html")
    page.wait_for(panel_shown("question"), 30, "the start question")
    click(page, "make-open")
    page.wait_for(panel_shown("make"), 5, "the Make your own panel")
    draft, refusal = TOO_MANY_PARAGRAPHS
    page.evaluate(f"(function() {{ var t = document.getElementById('make-text'); t.value = {json.dumps(draft)};"
                  " t.dispatchEvent(new Event('input')); })()")
    page.wait_for(f"document.getElementById('make-verdict').textContent == {json.dumps(refusal)}", 10,
                  "the draft's refusal")
    assert page.evaluate("document.getElementById('make-copy').disabled"), "a refused draft can be copied"
    errors = console_errors(page)
    assert not errors, f"the panel: console errors {errors}"
    return "; ".join(notes) + "; the panel shows the draft's refusal"


# Markup in a greeting is text: drawn as the characters it holds, and never run. The page's
# scripts are its own three (the early fetches, the page's, pellum.js), and the video maker's
# once the Make your own panel has asked for it.
INJECTION = 'Merry <script>window.pwned=1</script>\n\n"><img src=x onerror="window.pwned=2">\n\n</textarea><b>bold</b>'
NOTHING_RAN = ("window.pwned === undefined && document.querySelectorAll('[onerror], img, b').length === 0"
               " && document.scripts.length"
               " === 3 + document.querySelectorAll('script[src=\"pellum-video.js\"]').length")


def test_greeting_markup_stays_text(page, base, out):
    # In the link: drawn, and the page is left as it was.
    path = os.path.join(out, "greeting_markup_000600.png")
    stepped_still(page, base, 600, path, INJECTION)
    assert page.evaluate(NOTHING_RAN), "the greeting's markup changed the page or ran"
    # In the panel: the draft, its check and its link go only into form values and text nodes.
    open_page(page, base + "index.html")
    page.wait_for(panel_shown("question"), 30, "the start question")
    click(page, "make-open")
    page.wait_for(panel_shown("make"), 5, "the Make your own panel")
    page.evaluate(f"(function() {{ document.getElementById('make-slot').value = '1';"
                  f" var t = document.getElementById('make-text'); t.value = {json.dumps(INJECTION)};"
                  " t.dispatchEvent(new Event('input')); })()")
    expected = base + "index.html?greeting=" + link_greeting(INJECTION)
    page.wait_for(f"document.getElementById('make-link').value == {json.dumps(expected)}", 10, "the draft's link")
    page.wait_for("document.getElementById('make-preview').contentDocument.title == 'done 600'", 120,
                  "the panel's preview of slot 1")
    assert page.evaluate(NOTHING_RAN), "the draft's markup changed the page or ran"
    assert page.evaluate("document.getElementById('make-preview').contentWindow.pwned === undefined"), "the preview ran it"
    errors = console_errors(page)
    assert not errors, f"console errors {errors}"
    return "drawn as text in the link's still and the panel's preview; no element, attribute or script was added"


# A clipboard that keeps what it is handed, or refuses it as a browser without the permission does.
FAKE_CLIPBOARD = """(function() {
    var log = window.clipboardLog = {texts: [], refuse: false};
    var clipboard = {writeText: function(text) {
        if (log.refuse) return Promise.reject(new DOMException('Write permission denied.', 'NotAllowedError'));
        log.texts.push(String(text));
        return Promise.resolve();
    }};
    Object.defineProperty(Navigator.prototype, 'clipboard',
                          {configurable: true, get: function() { return clipboard; }});
})();"""


def click_in_view(page, element_id):
    page.evaluate(f"document.getElementById('{element_id}').scrollIntoView({{block: 'nearest'}})")
    click(page, element_id)


def test_copy_link_hands_over_greeting(page, base, out, example):
    with open(example, "rb") as f:
        greeting = f.read()
    expected = base + "index.html?greeting=" + link_greeting(greeting)
    script = page.command("Page.addScriptToEvaluateOnNewDocument", source=FAKE_CLIPBOARD)["identifier"]
    try:
        open_page(page, base + "index.html")
        page.wait_for(panel_shown("question"), 30, "the start question")
        click(page, "make-open")
        page.wait_for(panel_shown("make"), 5, "the Make your own panel")
        page.evaluate(f"(function() {{ var t = document.getElementById('make-text');"
                      f" t.value = {json.dumps(greeting.decode('utf-8'))}; t.dispatchEvent(new Event('input')); }})()")
        page.wait_for(f"document.getElementById('make-link').value == {json.dumps(expected)}", 10, "the draft's link")
        click_in_view(page, "make-copy")
        page.wait_for("document.getElementById('make-verdict').textContent == 'Link copied.'", 5, "the copy's answer")
        copied = page.evaluate("window.clipboardLog.texts")
        assert copied == [expected], f"the clipboard got {copied}, not the link {expected}"
        # Where the clipboard is refused, the link is selected for Ctrl+C instead.
        page.evaluate("window.clipboardLog.refuse = true")
        click_in_view(page, "make-copy")
        page.wait_for("document.getElementById('make-verdict').textContent == 'Press Ctrl+C to copy the link.'", 5,
                      "the answer to a refused copy")
        selected = page.evaluate("(function() { var e = document.activeElement;"
                                 " return [e.id, e.selectionStart, e.selectionEnd]; })()")
        assert selected == ["make-link", 0, len(expected)], f"a refused copy left {selected} selected"
        errors = console_errors(page)
        assert not errors, f"the panel: console errors {errors}"
        # The copied link brings back the same bytes, which the show accepts.
        open_page(page, copied[0])
        page.wait_for(panel_shown("question") + " || " + panel_shown("refused"), 30, "the copied link's page")
        assert page.evaluate(panel_shown("question")), \
            f"the copied link is refused: {page.evaluate('document.title')}"
        received = bytes(page.evaluate("Array.from(window.pellumPage.linkGreeting)"))
        assert received == greeting, \
            f"the copied link gives back {len(received)} bytes, not the {len(greeting)} copied"
    finally:
        page.command("Page.removeScriptToEvaluateOnNewDocument", identifier=script)
    return (f"the clipboard got the {len(expected)}-character link, which gives back the {len(greeting)} bytes; "
            "refused, the link is selected for Ctrl+C")


def test_click_starts_show_and_clock_advances(page, base, out):
    early = open_and_start(page, base, "window")
    first_frame = time.monotonic()
    first_frame_ms = page.evaluate("window.pellumPage.firstFrameMs")
    # Deadlines, not fixed waits: the clock follows the audio device, which a loaded machine
    # may delay, and frames must keep coming for the clock to be read at all.
    page.wait_for(f"Module.pellumAudio.lastMs >= {early} + 1000", 20, "a second of the show's clock")
    page.wait_for("window.pellumPage.frameMs.length >= 10", 20, "ten frames after the first")
    page.wait_for("Math.max.apply(null, Module.pellumAudio.levels || [0]) > 0", 20, "a level above silence")
    levels = page.evaluate("Module.pellumAudio.levels")
    assert all(0.0 <= level <= 1.0 for level in levels), f"the level meter read {levels}"
    late = page.evaluate("Module.pellumAudio.lastMs")
    median = page.evaluate("window.pellumPage.medianFrameMs()")
    frames = page.evaluate("window.pellumPage.frameMs.length")
    return (f"first frame {first_frame_ms:.0f} ms after the click; clock {early} -> {late} ms in "
            f"{time.monotonic() - first_frame:.1f} s; levels {levels}; median frame time {median:.1f} ms over {frames} frames")


# A Screen Wake Lock that logs what the page asks of it; drop() is the browser letting go of a
# lock, as it does when the page is hidden.
FAKE_WAKE_LOCK = """(function() {
    var log = window.wakeLockLog = {types: [], released: 0, locks: []};
    var wakeLock = {request: function(type) {
        log.types.push(type);
        var lock = new EventTarget();
        lock.type = type;
        lock.released = false;
        lock.drop = function() {
            lock.released = true;
            lock.dispatchEvent(new Event('release'));
        };
        lock.release = function() {
            if (!lock.released) {
                log.released += 1;
                lock.drop();
            }
            return Promise.resolve();
        };
        log.locks.push(lock);
        return Promise.resolve(lock);
    }};
    Object.defineProperty(Navigator.prototype, 'wakeLock',
                          {configurable: true, get: function() { return wakeLock; }});
})();"""
LOCKS_HELD = "window.wakeLockLog.locks.filter(function(l) { return !l.released; }).length"


def test_wake_lock_held_while_show_plays(page, base, out):
    script = page.command("Page.addScriptToEvaluateOnNewDocument", source=FAKE_WAKE_LOCK)["identifier"]
    try:
        open_page(page, base + "index.html")
        page.wait_for(panel_shown("question"), 30, "the start question")
        assert page.evaluate("window.wakeLockLog.types.length") == 0, "a wake lock asked for before the show"
        start = start_show(page, "window")
        page.wait_for(f"window.pellumPage.wakeLockState == 'held' && {LOCKS_HELD} == 1", 5,
                      "the wake lock held once the show started")
        assert page.evaluate("window.wakeLockLog.types") == ["screen"], page.evaluate("window.wakeLockLog.types")
        page.wait_for(f"Module.pellumAudio.lastMs >= {start} + 1000", 20, "a second of the show")
        assert page.evaluate(LOCKS_HELD) == 1, "the wake lock was let go while the show plays"
        # The browser lets go when the page is hidden; on its return the page asks again.
        page.evaluate("(function() { window.wakeLockLog.locks[0].drop();"
                      " document.dispatchEvent(new Event('visibilitychange')); })()")
        page.wait_for(f"window.wakeLockLog.types.length == 2 && {LOCKS_HELD} == 1", 5,
                      "the wake lock asked for again on the page's return")
        press_escape(page)
        page.wait_for(panel_shown("end"), 10, "the end after Escape")
        page.wait_for(f"{LOCKS_HELD} == 0", 5, "the wake lock let go at the end")
        released = page.evaluate("window.wakeLockLog.released")
        assert released == 1, f"the page released {released} locks"
    finally:
        page.command("Page.removeScriptToEvaluateOnNewDocument", identifier=script)
    return "asked for at the start, held while playing, asked for again after the browser let go, released at the end"


FULL_SCREEN_OR_FILLED = "document.fullscreenElement !== null || document.body.classList.contains('filled')"


def test_escape_ends_show(page, base, out):
    notes = []
    for button in ("window", "fullscreen"):
        open_and_start(page, base, button)
        if button == "fullscreen":
            # Headless Firefox denies every full-screen request: the page fills the window instead.
            page.wait_for(FULL_SCREEN_OR_FILLED if getattr(page, "denies_full_screen", False)
                          else "document.fullscreenElement !== null", 5, "full screen after the Full screen button")
        page.evaluate(WATCH_MUSIC_END)
        press_escape(page)
        expect_show_ended(page, f"Escape ({button})")
        page.wait_for("document.fullscreenElement === null", 5, f"no full screen at the end ({button})")
        errors = console_errors(page)   # before the next page replaces this one
        assert not errors, f"{button}: console errors: {errors}"
        notes.append(f"{button}: ended at {page.evaluate('Module.pellumAudio.lastMs')} ms")
    return "; ".join(notes) + "; the end offers to play again"


def test_leaving_full_screen_ends_show(page, base, out):
    open_and_start(page, base, "fullscreen")
    page.wait_for("document.fullscreenElement !== null", 5, "full screen after the Full screen button")
    page.evaluate(WATCH_MUSIC_END)
    # In full screen the browser keeps Escape to itself and leaves full screen; the same as this.
    page.evaluate("document.exitFullscreen()")
    expect_show_ended(page, "leaving full screen")
    return "full screen granted; leaving it ended the show"


# Moves the running show to music position SECONDS as a seek would: the music plays on from
# there and the clock that the show reads follows it.
def seek_music(page, seconds):
    page.evaluate(f"Module.pellumAudio.moveTo({seconds * 1000})")


def test_natural_end_then_play_again(page, base, out):
    # The show's own end at 96.1 s of music, reached after a seek to 93 s rather than a 96 s run.
    open_and_start(page, base, "window")
    seek_music(page, 93)
    page.evaluate(WATCH_MUSIC_END)
    page.wait_for("Module.pellumAudio.lastMs >= 93000", 10, "the clock after the seek")
    expect_show_ended(page, "the music's end")
    ended = page.evaluate("Module.pellumAudio.lastMs")
    assert ended >= 96000, f"the show ended at {ended} ms, before the music's end"
    click(page, "again")
    restart = start_show(page, "window")
    assert restart < 1500, f"the second show starts at {restart} ms, not from the beginning"
    page.wait_for("Module.pellumAudio.lastMs > 1000", 20, "the second show's clock")
    assert page.evaluate("Module.pellumAudio.playing"), "the second show's music is not playing"
    return f"ended by itself at {ended} ms; Play again started a new show at {restart} ms"


def test_lost_context_ends_show(page, base, out):
    open_and_start(page, base, "window")
    page.evaluate(WATCH_MUSIC_END)
    page.evaluate("document.getElementById('canvas').getContext('webgl')"
                  ".getExtension('WEBGL_lose_context').loseContext()")
    page.wait_for(panel_shown("failed"), 5, "the failure notice after the context was lost")
    page.wait_for("window.musicEnded", 5, "the music stopping after the context was lost")
    assert not page.evaluate("Module.pellumAudio.playing"), "the music plays on"
    return "the show stops and the page says it cannot run"


# A WebGL that fails start-up at one place in its order, wrapped before the page runs. Counts
# the programs linked and the buffers made, to show that nothing after the failing step ran.
GL_COUNTS = """var gl = WebGLRenderingContext.prototype, link = gl.linkProgram, createBuffer = gl.createBuffer;
    window.glMade = {programs: 0, buffers: 0};
    gl.linkProgram = function(program) { window.glMade.programs += 1; program.order = window.glMade.programs;
                                         return link.apply(this, arguments); };
    gl.createBuffer = function() { window.glMade.buffers += 1; return createBuffer.apply(this, arguments); };"""
# The third target (128 x 64) incomplete: FRAMEBUFFER_UNSUPPORTED.
THIRD_TARGET_REFUSED = GL_COUNTS + """
    var status = gl.checkFramebufferStatus, checked = 0;
    gl.checkFramebufferStatus = function() { checked += 1; return checked === 3 ? 0x8CDD : status.apply(this, arguments); };"""
# The sixth program linked, the sheet's, does not link.
SHEET_UNLINKED = GL_COUNTS + """
    var parameter = gl.getProgramParameter;
    gl.getProgramParameter = function(program, name) {
        return name === 0x8B82 && program.order === 6 ? false : parameter.apply(this, arguments); };"""
# The context lost in a turn of the event loop between two steps: after the first program's.
LOST_AFTER_FIRST_PROGRAM = GL_COUNTS + """
    var linkCounted = gl.linkProgram;
    gl.linkProgram = function() {
        var context = this;
        if (window.glMade.programs === 0)
            setTimeout(function() { context.getExtension('WEBGL_lose_context').loseContext(); }, 0);
        return linkCounted.apply(this, arguments); };"""
# Each case: the fault, the one error line the console gets (None: none), the programs linked
# and the buffers made by then (the torus's two come before the programs).
START_UP_FAULTS = [
    ("the third render target refused", THIRD_TARGET_REFUSED,
     "pellum: a 128 x 64 render target could not be created", 0, 0),
    ("the sheet's program unlinked", SHEET_UNLINKED, "pellum: the passes cannot be drawn: the sheet program", 6, 2),
    ("the context lost after the first program", LOST_AFTER_FIRST_PROGRAM, None, None, None),
]


def test_start_up_failures_told(page, base, out):
    notes = []
    for case, source, line, programs, buffers in START_UP_FAULTS:
        script = page.command("Page.addScriptToEvaluateOnNewDocument", source="(function() {" + source + "})();")
        try:
            open_page(page, base + "index.html")
            page.wait_for(panel_shown("failed"), 30, f"{case}: the failure notice")
            time.sleep(0.3)   # anything the page would still do after the failure
            errors = console_errors(page)
            if line is None:
                assert not errors, f"{case}: console errors {errors}"
            else:
                assert len(errors) == 1 and errors[0].startswith(line), f"{case}: console errors {errors}"
            made = page.evaluate("window.glMade")
            if programs is not None:
                assert (made["programs"], made["buffers"]) == (programs, buffers), f"{case}: made {made}"
            assert not page.evaluate("window.pellumPage.ready"), f"{case}: the show could be started"
            assert not page.evaluate("!!(window.Module && Module.pellumImages)"), f"{case}: loading began"
            notes.append(f"{case}: {errors[0] if errors else 'no line'}; {made['programs']} programs linked")
        finally:
            page.command("Page.removeScriptToEvaluateOnNewDocument", identifier=script["identifier"])
    return "; ".join(notes)


def evaluate_async(page, expression, timeout=60):
    """The value a JavaScript promise settles to (an error if it rejects)."""
    result = page.command("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True,
                          timeout=timeout * 1000)
    if "exceptionDetails" in result:
        raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
    return result["result"].get("value")


# An audio output that never starts, as on a machine without one: the context is made, but
# it stays suspended, its clock stays at 0 and resume() never settles.
SILENT_OUTPUT = """(function() {
    var Real = window.AudioContext;
    window.AudioContext = function() {
        var context = new Real();
        context.suspend().catch(function() {});
        Object.defineProperty(context, 'currentTime', {get: function() { return 0; }});
        context.resume = function() { return new Promise(function() {}); };
        return context;
    };
})();"""


# Music that cannot be had at all: its file is not there, so neither decoder gets any bytes.
NO_MUSIC_FILE = """(function() {
    var realFetch = window.fetch;
    window.fetch = function(url) {
        if (String(url).split('?')[0].endsWith('.ogg')) return Promise.resolve(new Response('', {status: 404}));
        return realFetch.apply(this, arguments);
    };
})();"""


def test_live_show_without_audio_output(page, base, out):
    notes = []
    for case, source in (("an output that never starts", SILENT_OUTPUT), ("no music file", NO_MUSIC_FILE)):
        script = page.command("Page.addScriptToEvaluateOnNewDocument", source=source)["identifier"]
        try:
            open_and_start(page, base, "window")
            page.wait_for("document.getElementById('notice').classList.contains('shown')", 5,
                          f"{case}: the line saying the show runs without music")
            notice = page.evaluate("document.getElementById('notice').textContent")
            assert "without music" in notice, f"{case}: the page says '{notice}'"
            # The clock the show reads moves on by itself, from where the music's clock stood.
            said_at = page.evaluate("Module.pellumAudio.lastMs")
            page.wait_for(f"Module.pellumAudio.lastMs >= {said_at} + 1500", 20, f"{case}: the page's clock moving")
            assert page.evaluate("Module.pellumAudio.silent"), f"{case}: the show claims to follow the music"
            frames = page.evaluate("window.pellumPage.frameMs.length")
            press_escape(page)
            page.wait_for(panel_shown("end"), 10, f"{case}: the end after Escape")
            errors = console_errors(page)   # an unhandled rejection is an exception here
            assert not errors, f"{case}: console errors: {errors}"
            notes.append(f"{case}: said '{notice}' at {said_at} ms; the clock ran on; {frames} frames; Escape ended it")
        finally:
            page.command("Page.removeScriptToEvaluateOnNewDocument", identifier=script)
    return "; ".join(notes)


# The module's own decoder against the browser's, sample by sample over the whole music.
DECODERS_DIFFER = """(async function() {
    var mine = Module.pellumAudio.buffer;
    var bytes = await (await fetch('data/chicken-surplus.ogg')).arrayBuffer();
    var started = performance.now();
    Module.pellumDecodeWasm(bytes);
    var decodeMs = performance.now() - started;
    var theirs = await new OfflineAudioContext(2, 1, mine.sampleRate).decodeAudioData(bytes);
    var worst = 0, squares = 0, count = Math.min(mine.length, theirs.length);
    for (var c = 0; c < mine.numberOfChannels; ++c) {
        var a = mine.getChannelData(c), b = theirs.getChannelData(c);
        for (var i = 0; i < count; ++i) {
            var d = Math.abs(a[i] - b[i]);
            if (d > worst) worst = d;
            squares += d * d;
        }
    }
    return {rate: mine.sampleRate, channels: mine.numberOfChannels, channelsTheirs: theirs.numberOfChannels,
            mine: mine.length, theirs: theirs.length, worst: worst, decodeMs: decodeMs,
            rms: Math.sqrt(squares / (count * mine.numberOfChannels))};
})()"""
# Two float decoders of the same stream differ only by rounding: a bound far under one step of
# 16-bit audio (3.1e-5), and the same length to a block of 1024 frames.
MAX_DECODER_DIFFERENCE = 1e-4
MAX_LENGTH_DIFFERENCE = 1024


def test_wasm_decoder_matches_browser(page, base, out):
    open_page(page, base + "index.html?decoder=wasm")
    page.wait_for(panel_shown("question"), 60, "the start question with the wasm decoder")
    page.wait_for("Module.pellumAudio && Module.pellumAudio.complete", 60, "all of the music decoded as it streamed")
    assert page.evaluate("Module.pellumAudio.decoder") == "wasm", "the browser's decoder was used"
    figures = evaluate_async(page, DECODERS_DIFFER)
    assert figures["channels"] == figures["channelsTheirs"], figures
    assert abs(figures["mine"] - figures["theirs"]) <= MAX_LENGTH_DIFFERENCE, figures
    assert figures["worst"] <= MAX_DECODER_DIFFERENCE, figures
    start_show(page, "window")
    page.wait_for("Module.pellumAudio.lastMs >= 1000", 20, "a second of music from the wasm decoder")
    assert not page.evaluate("Module.pellumAudio.silent"), "the show runs without music"
    errors = console_errors(page)
    assert not errors, f"console errors: {errors}"
    return (f"{figures['channels']} channels at {figures['rate']} Hz, {figures['mine']} frames (browser "
            f"{figures['theirs']}); largest difference {figures['worst']:.2e}, RMS {figures['rms']:.2e}; "
            f"decoded in {figures['decodeMs']:.0f} ms")


def tap(page, element_id="canvas"):
    """A touch that starts and ends at the middle of the element."""
    box = page.evaluate(f"(function() {{ var r = document.getElementById('{element_id}').getBoundingClientRect();"
                        " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
    page.command("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": box[0], "y": box[1]}])
    page.command("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])


# A phone's browser without the Fullscreen API, as iPhone Safari is.
NO_FULLSCREEN_API = "delete Element.prototype.requestFullscreen; delete Element.prototype.webkitRequestFullscreen;"
PHONE_WIDTH, PHONE_HEIGHT, PHONE_RATIO = 390, 844, 3
CANVAS_BOX = ("(function() { var c = document.getElementById('canvas'), r = c.getBoundingClientRect();"
              " return [r.left, r.top, r.width, r.height, c.width, c.height, innerWidth, innerHeight]; })()")


def test_phone_tap_starts_show_fitted(page, base, out):
    notes = []
    script = page.command("Page.addScriptToEvaluateOnNewDocument", source=NO_FULLSCREEN_API)["identifier"]
    page.command("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
    try:
        for name, width, height, button in (("portrait", PHONE_WIDTH, PHONE_HEIGHT, "fullscreen"),
                                            ("landscape", PHONE_HEIGHT, PHONE_WIDTH, "window")):
            page.command("Emulation.setDeviceMetricsOverride", width=width, height=height,
                         deviceScaleFactor=PHONE_RATIO, mobile=True)
            open_page(page, base + "index.html")
            page.wait_for(panel_shown("question"), 30, f"the start question ({name})")
            tap(page, button)
            page.wait_for("window.pellumPage.firstFrameMs !== null", 10, f"the first frame after a tap ({name})")
            page.wait_for("Module.pellumAudio.lastMs >= 500", 20, f"the show's clock ({name})")
            left, top, css_width, css_height, buffer_width, buffer_height, view_width, view_height = \
                page.evaluate(CANVAS_BOX)
            assert (view_width, view_height) == (width, height), f"{name}: viewport {view_width} x {view_height}"
            # The whole picture on the screen, 4:3, as large as the narrower side allows.
            assert left >= 0 and top >= 0 and left + css_width <= width + 0.5 and top + css_height <= height + 0.5, \
                f"{name}: the canvas at {left}, {top} of {css_width} x {css_height} leaves the screen"
            assert abs(css_width * 3 - css_height * 4) <= 4, f"{name}: {css_width} x {css_height} is not 4:3"
            assert abs(min(width, css_width) - css_width) < 0.5 and \
                (abs(css_width - width) < 0.5 or abs(css_height - height) < 0.5), f"{name}: the picture does not fill a side"
            assert abs(buffer_width - css_width * PHONE_RATIO) <= 2, f"{name}: drawing buffer {buffer_width} px wide"
            if button == "fullscreen":
                assert page.evaluate("document.body.classList.contains('filled')"), "no window-filling fallback"
            lock = page.evaluate("window.pellumPage.wakeLockState")
            if name == "portrait":
                shot = page.command("Page.captureScreenshot", format="png")
                with open(os.path.join(out, "phone_portrait.png"), "wb") as f:
                    f.write(base64.b64decode(shot["data"]))
            errors = console_errors(page)
            assert not errors, f"{name}: console errors {errors}"
            notes.append(f"{name} {width} x {height}: canvas {css_width:g} x {css_height:g} CSS px at "
                         f"({left:g}, {top:g}), buffer {buffer_width} x {buffer_height}, wake lock {lock}")
    finally:
        page.command("Page.removeScriptToEvaluateOnNewDocument", identifier=script)
        page.command("Emulation.setTouchEmulationEnabled", enabled=False)
        page.command("Emulation.setDeviceMetricsOverride", width=1024, height=768, deviceScaleFactor=1, mobile=False)
    return "; ".join(notes) + "; Full screen without the API filled the window"


SINGLE_FILE_FRAME = 1200
SINGLE_FILE_VIDEO_FRAMES = 10


def test_single_file_plays_from_disk(page, base, out, single, golden, compare_frames):
    """build-web/single/pellum.html, copied alone into an empty directory and opened from file://."""
    folder = tempfile.mkdtemp(prefix="pellum-single-")
    try:
        path = os.path.join(folder, "pellum.html")
        shutil.copy(single, path)
        url = "file://" + urllib.parse.quote(path)
        name = f"single_{SINGLE_FILE_FRAME:06d}.png"
        still = os.path.join(out, name)
        open_page(page, url + f"?frame={SINGLE_FILE_FRAME}&fps=60")
        page.wait_for(f"document.title == 'done {SINGLE_FILE_FRAME}'", 120, "a stepped frame of the single file")
        screenshot(page, still)
        differing = differing_pixels(compare_frames, os.path.join(golden, f"frame_{SINGLE_FILE_FRAME:06d}.png"), still)
        assert differing <= MAX_DIFFERING_PIXELS, f"{name}: {differing} px differ from the golden frame"
        open_page(page, url)
        start_show(page, "window")
        page.wait_for("Module.pellumAudio.lastMs >= 1000", 20, "a second of the single file's music")
        assert not page.evaluate("Module.pellumAudio.silent"), "the single file plays without music"
        errors = console_errors(page)
        assert not errors, f"console errors: {errors}"
        # Its video maker is inside it too.
        clear_downloads(page)
        open_page(page, url + f"?video&start={VIDEO_START_S}&frames={SINGLE_FILE_VIDEO_FRAMES}")
        title = page.wait_for(VIDEO_DONE, 120, "the single file's video")
        figures = page.evaluate("window.pellumPage.video")
        assert title == "saved " + figures["name"], f"the single file's video: title '{title}'"
        video = probe(downloaded(page, figures["name"], figures["bytes"]))
        frames = next(int(s["nb_read_frames"]) for s in video["streams"] if s["codec_type"] == "video")
        assert frames == SINGLE_FILE_VIDEO_FRAMES, f"the single file's video holds {frames} frames"
        errors = console_errors(page)
        assert not errors, f"the single file's video: console errors: {errors}"
        return (f"{os.path.getsize(single)} bytes; frame {SINGLE_FILE_FRAME}: {differing} px differ; the music plays; "
                f"it made a {figures['kind']} video of {frames} frames")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


# Enough frames for both parts of the show: the logo until frame 300 (5 s at 60 fps), then the sheet.
BENCHMARK_FRAMES = 330
BENCHMARK_FIELDS = {"frames", "width", "height", "time_to_first_frame_s", "frame_ms_median", "frame_ms_p95",
                    "frame_ms_worst", "fps", "frame_ms_median_before_sheet", "frame_ms_median_sheet"}
BENCHMARK_REFUSALS = [
    ("frames=0", "frames=0 is not a frame count"),
    ("frames=abc", "frames=abc is not a frame count"),
    ("frames=-3", "frames=-3 is not a frame count"),
    ("frames=5767", "frames=5767 is more than the show's 5766 frames at 60 fps"),
]
FIREFOX_BENCHMARK_REFUSAL = 3   # the count one past the show: the module's arithmetic, not its parsing


def test_benchmark_reports_frame_times(page, base, out):
    open_page(page, base + f"index.html?benchmark&frames={BENCHMARK_FRAMES}")
    title = page.wait_for("/^(benchmark |failed)/.test(document.title) && document.title", 300, "the benchmark's report")
    assert title.startswith("benchmark "), f"title '{title}'"
    report = json.loads(title[len("benchmark "):])
    assert set(report) == BENCHMARK_FIELDS, f"fields {sorted(report)}"
    assert (report["frames"], report["width"], report["height"]) == (BENCHMARK_FRAMES, 1024, 768), report
    median, p95, worst = report["frame_ms_median"], report["frame_ms_p95"], report["frame_ms_worst"]
    assert 0 < median <= p95 <= worst, report
    for part in ("frame_ms_median_before_sheet", "frame_ms_median_sheet"):
        assert isinstance(report[part], (int, float)) and 0 < report[part] <= worst, f"{part}: {report}"
    # The mean frame lies between half the median (half the frames take at least that) and the worst.
    assert 1000 / worst <= report["fps"] <= 2000 / median, report
    now_s = page.evaluate("performance.now()") / 1000
    assert 0 < report["time_to_first_frame_s"] < now_s, f"first frame at {report['time_to_first_frame_s']} s, now {now_s} s"
    errors = console_errors(page)
    assert not errors, f"console errors: {errors}"
    refusals = table_rows(page, BENCHMARK_REFUSALS, FIREFOX_BENCHMARK_REFUSAL)
    for query, line in refusals:
        open_page(page, base + "index.html?benchmark&" + query)
        page.wait_for("/^(benchmark |failed)/.test(document.title)", 60, query)
        assert page.evaluate("document.title") == "failed: " + line, f"{query}: title '{page.evaluate('document.title')}'"
        assert page.evaluate(panel_shown("failed")), f"{query}: the failure panel is not shown"
        errors = console_errors(page)
        assert errors == ["pellum: " + line], f"{query}: errors {errors}"
    return (f"median {median} ms (before the sheet {report['frame_ms_median_before_sheet']}, sheet "
            f"{report['frame_ms_median_sheet']}), p95 {p95}, worst {worst}; {len(refusals)} of {len(BENCHMARK_REFUSALS)} refused counts")


def test_firefox_real_audio_output(page, base, out):
    """Firefox on the machine's own audio output, where there may be none: either way the show's
    clock moves, and where the music cannot be heard the page says so."""
    with browser_page("firefox", mock_audio=False) as own_page:
        open_and_start(own_page, base, "window")
        own_page.wait_for("Module.pellumAudio.lastMs >= 1500", 20, "a second and a half of the show's clock")
        silent = own_page.evaluate("Module.pellumAudio.silent")
        notice = own_page.evaluate("document.getElementById('notice').textContent")
        assert not silent or "without music" in notice, f"without music, yet the page says '{notice}'"
        errors = console_errors(own_page)
        assert not errors, f"console errors: {errors}"
    return f"the page says '{notice}'" if silent else "the music's clock moves"


# Stepped links the show cannot draw: each is refused with one line, on the page (over the still's
# place) and in the title, and never reported as drawn.
STEPPED_REFUSALS = [
    ("frame=abc&fps=60", "frame=abc is not a frame number"),
    ("frame=-5&fps=60", "frame=-5 is not a frame number"),
    ("frame=10&fps=0", "fps=0 is not a frame rate"),
    ("frame=10&fps=sixty", "fps=sixty is not a frame rate"),
    # 96100 ms: the first position past the end (96.1 s in single precision is 96.0999985).
    ("frame=5766&fps=60", "frame 5766 at 60 fps is past the show's end"),
    ("frame=99999&fps=60", "frame 99999 at 60 fps is past the show's end"),
    ("frame=2884&fps=30", "frame 2884 at 30 fps is past the show's end"),
]
# Firefox's row: a link the module reads, loads everything for and only then refuses.
FIREFOX_STEPPED_REFUSAL = 4


def test_stepped_refusals_on_page(page, base, out):
    refusals = table_rows(page, STEPPED_REFUSALS, FIREFOX_STEPPED_REFUSAL)
    for query, line in refusals:
        open_page(page, base + "index.html?" + query)
        page.wait_for("document.title.startsWith('failed') || document.title.startsWith('done')", 60, query)
        title = page.evaluate("document.title")
        assert title == "failed: " + line, f"{query}: title '{title}'"
        assert page.evaluate(panel_shown("failed")), f"{query}: the failure panel is not shown"
        shown = page.evaluate("(function() { var e = document.getElementById('failure');"
                              " var r = e.getBoundingClientRect();"
                              " return r.width > 0 && r.height > 0 ? e.textContent : ''; })()")
        assert shown == line, f"{query}: the page shows '{shown}'"
        errors = console_errors(page)
        assert errors == ["pellum: " + line], f"{query}: errors {errors}"
    if page.browser != "chromium":
        return f"{len(refusals)} link refused on the page and in the title"
    # The last frame before the end (96083 ms) is drawn, not refused.
    open_page(page, base + "index.html?frame=5765&fps=60")
    page.wait_for("document.title.startsWith('failed') || document.title.startsWith('done')", 60, "frame 5765")
    assert page.evaluate("document.title") == "done 5765", f"frame 5765: title '{page.evaluate('document.title')}'"
    assert not page.evaluate(panel_shown("failed")), "frame 5765: the failure panel is shown"
    # A greeting the show cannot draw, in a stepped link: its refusal is on the page too.
    open_page(page, base + "index.html?frame=600&fps=60&greeting=" + link_greeting("\n\n".join(["Title"] * 11)))
    page.wait_for("document.title.startsWith('failed') || document.title.startsWith('done')", 60, "a refused greeting")
    shown = page.evaluate("(function() { var e = document.getElementById('refusal');"
                          " return e.getBoundingClientRect().height > 0 ? e.textContent : ''; })()")
    assert shown and page.evaluate("document.title") == "failed: " + shown, f"the refused greeting shows '{shown}'"
    return f"{len(refusals)} links and a stepped greeting refused on the page and in the title"


def press_key(page, key, code, key_code):
    for kind in ("rawKeyDown", "keyUp"):
        page.command("Input.dispatchKeyEvent", type=kind, key=key, code=code,
                     windowsVirtualKeyCode=key_code, nativeVirtualKeyCode=key_code)


PLAYER_KEYS = {"space": (" ", "Space", 32), "left": ("ArrowLeft", "ArrowLeft", 37),
               "right": ("ArrowRight", "ArrowRight", 39), "home": ("Home", "Home", 36)}
PAUSED_TITLE = r"^Pellum \u2014 paused (\d+):(\d\d) / 1:36$"


def paused_seconds(page, what):
    """Waits for the paused title; the held position it shows, in whole seconds."""
    page.wait_for(f"new RegExp({json.dumps(PAUSED_TITLE)}).test(document.title)", 60, f"the paused title after {what}")
    match = re.match(PAUSED_TITLE, page.evaluate("document.title"))
    return int(match.group(1)) * 60 + int(match.group(2))


def test_player_keys_tap_and_link(page, base, out):
    # ?start=80&loop: the show starts at 80 s and plays again after its end.
    open_page(page, base + "index.html?start=80&loop")
    start = start_show(page, "window")
    assert 80000 <= start < 90000, f"?start=80: the first frame at {start} ms"
    press_key(page, *PLAYER_KEYS["space"])
    held = paused_seconds(page, "Space")
    held_ms = page.evaluate("Module.pellumAudio.lastMs")
    assert not page.evaluate("Module.pellumAudio.playing"), "the music plays on while paused"
    # Frames go on being drawn while paused; the position must not move meanwhile.
    frames = page.evaluate("window.pellumPage.frameMs.length")
    page.wait_for(f"window.pellumPage.frameMs.length >= {frames} + 5", 60, "frames while paused")
    assert page.evaluate("Module.pellumAudio.lastMs") == held_ms, "the position moved while paused"
    press_key(page, *PLAYER_KEYS["right"])
    page.wait_for(f"Module.pellumAudio.lastMs == {held_ms} + 5000", 60, "Right while paused")
    press_key(page, *PLAYER_KEYS["left"])
    page.wait_for(f"Module.pellumAudio.lastMs == {held_ms}", 60, "Left while paused")
    press_key(page, *PLAYER_KEYS["home"])
    page.wait_for("Module.pellumAudio.lastMs == 0", 60, "Home while paused")
    assert paused_seconds(page, "Home") == 0
    tap(page)
    page.wait_for("document.title == 'P e l l u m' && Module.pellumAudio.playing", 60, "a tap resuming")
    page.wait_for("Module.pellumAudio.lastMs > 1000", 60, "the clock after resuming")
    tap(page)
    tapped = paused_seconds(page, "a tap")
    # Paused, Right steps the held position by exactly 5 s, until past the end: with ?loop the
    # show goes back to 0 instead of ending.
    steps = 0
    while True:
        before = page.evaluate("Module.pellumAudio.lastMs")
        assert steps < 25, f"no loop back to 0 after {steps} steps of 5 s"
        press_key(page, *PLAYER_KEYS["right"])
        page.wait_for(f"Module.pellumAudio.lastMs == {before} + 5000 || Module.pellumAudio.lastMs == 0", 60,
                      f"Right from {before} ms")
        steps += 1
        if page.evaluate("Module.pellumAudio.lastMs") == 0:
            break
    # The show is over at 96100 ms itself (96.1 s as a float is the end), so a step onto it loops.
    assert before + 5000 >= 96100, f"looped back to 0 from {before} ms, before the end"
    tap(page)
    page.wait_for("document.title == 'P e l l u m' && Module.pellumAudio.lastMs > 1000", 60, "the clock after the loop")
    assert not page.evaluate(panel_shown("end")), "the end was shown although the link asked for a loop"
    return (f"?start=80 began at {start} ms; Space held {held_ms} ms ('{held // 60}:{held % 60:02d}'), Right, Left, "
            f"Home moved it; taps paused at {tapped} s and resumed; {steps} steps on, ?loop went back to 0")


# Counts the WebGL draws of each frame (each requestAnimationFrame callback) and notes how many
# of its frame's draws came before the title first said "paused".
WATCH_PAUSED_TITLE = """(function() {
    var watch = window.pausedTitleWatch = {draws: 0, drawsBeforeTitle: null};
    var realFrame = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = function(callback) {
        return realFrame(function(time) { watch.draws = 0; callback(time); });
    };
    ['drawArrays', 'drawElements'].forEach(function(name) {
        var real = WebGLRenderingContext.prototype[name];
        WebGLRenderingContext.prototype[name] = function() { watch.draws += 1; return real.apply(this, arguments); };
    });
    var title = Object.getOwnPropertyDescriptor(Document.prototype, 'title');
    Object.defineProperty(document, 'title', {configurable: true, get: function() { return title.get.call(document); },
        set: function(text) {
            if (watch.drawsBeforeTitle === null && text.indexOf('paused') >= 0) watch.drawsBeforeTitle = watch.draws;
            title.set.call(document, text);
        }});
})()"""
# Milliseconds of the clock the show follows: the music's, or the page's when it plays without.
HEARD_MS = ("(function() { var a = Module.pellumAudio;"
            " return a.silent ? performance.now() - a.pageStartMs : (a.context.currentTime - a.startAt) * 1000; })()")
# How long the music plays on with the picture standing: a pause that held where the music is
# heard, instead of at the frame on screen, would show a frame that much later.
HOLD_MS = 500


def test_pause_holds_picture(page, base, out, compare_frames):
    # 30 s in, where the sheet moves with the music and frames differ from each other.
    open_page(page, base + "index.html?start=30")
    start_show(page, "window")
    page.wait_for("window.pellumPage.frameMs.length >= 5"
                  " && (Module.pellumAudio.clockMoved || Module.pellumAudio.silent)", 20,
                  "frames of the show, on a clock that moves")
    page.evaluate(WATCH_PAUSED_TITLE)
    # The main loop stops between two frames (the test's scripts run between the page's tasks):
    # the last frame drawn stays on screen while the music plays on.
    page.evaluate("Module.pauseMainLoop()")
    shown = os.path.join(out, "pause_shown.png")
    screenshot(page, shown)
    shown_ms = page.evaluate("window.pellumPage.framePositionMs[window.pellumPage.frameMs.length - 1]")
    heard = page.evaluate(HEARD_MS)
    page.wait_for(f"{HEARD_MS} >= {heard} + {HOLD_MS}", 10, "the music playing on under the held frames")
    press_key(page, *PLAYER_KEYS["space"])
    page.evaluate("Module.resumeMainLoop()")
    paused_seconds(page, "Space")
    held = os.path.join(out, "pause_held.png")
    screenshot(page, held)
    frames = page.evaluate("window.pellumPage.frameMs.length")
    held_ms = page.evaluate("Module.pellumAudio.lastMs")
    draws_before_title = page.evaluate("window.pausedTitleWatch.drawsBeforeTitle")
    since = page.evaluate("performance.now()")
    page.wait_for(f"performance.now() >= {since} + 1000 && window.pellumPage.frameMs.length >= {frames} + 3", 30,
                  "a second of held frames")
    later = os.path.join(out, "pause_later.png")
    screenshot(page, later)
    jumped = differing_pixels(compare_frames, shown, held, step=0)
    moved = differing_pixels(compare_frames, held, later, step=0)
    assert jumped == 0, \
        f"pausing changed {jumped} pixels of the frame on screen (held at {held_ms} ms, shown {shown_ms} ms)"
    assert moved == 0, f"the held picture changed {moved} pixels in a second"
    # The title changes only once the held frame is drawn, in the same frame after its draws.
    assert draws_before_title, f"the title said paused after {draws_before_title} draws of its frame"
    assert held_ms == shown_ms, f"held at {held_ms} ms, but the frame on screen was drawn at {shown_ms} ms"
    assert page.evaluate("Module.pellumAudio.lastMs") == held_ms, "the position moved while paused"
    return (f"held at {held_ms} ms, the frame on screen, with the music {HOLD_MS} ms on; the title after "
            f"{draws_before_title} draws of its frame; 0 pixels changed at the paused title and 0 a second later")


BAD_STARTS = ["abc", "97", "-1"]
FIREFOX_BAD_START = 1   # a number, but past the show's end


def test_bad_start_in_link_is_refused(page, base, out):
    values = table_rows(page, BAD_STARTS, FIREFOX_BAD_START)
    for value in values:
        open_page(page, base + "index.html?start=" + value)
        page.wait_for(panel_shown("failed"), 30, f"start={value} refused")
        errors = console_errors(page)
        assert len(errors) == 1 and f"start={value}" in errors[0], f"start={value}: errors {errors}"
    return f"start={', '.join(values)}: each refused with one line"


def test_browser_without_webgl_is_told(page, base, out):
    # A browser of its own, with WebGL switched off.
    profile = tempfile.mkdtemp(prefix="pellum-chromium-")
    process, own_page = start_chromium(profile, ["--disable-webgl"])
    try:
        own_page.command("Runtime.enable")
        own_page.command("Log.enable")
        own_page.command("Page.enable")
        open_page(own_page, base + "index.html")
        own_page.wait_for(panel_shown("failed"), 30, "the failure notice")
        errors = console_errors(own_page)
        assert len(errors) == 1 and "WebGL" in errors[0], f"errors {errors}"
    finally:
        own_page.close()
        process.terminate()
        process.wait(timeout=10)
        shutil.rmtree(profile, ignore_errors=True)
    return errors[0]


# A video of a span, made by a ?video link and downloaded: 2 s from 40 s at 60 fps, where the
# sheet moves and a text is shown. The kinds a browser may choose, as container: codecs.
VIDEO_START_S, VIDEO_FRAMES, VIDEO_FPS = 40, 120, 60
VIDEO_KINDS = {"mp4": ({"h264"}, {"aac", "opus"}), "webm": ({"vp9", "vp8"}, {"opus"})}
VIDEO_STILL = 60                  # the frame compared with the desktop's still of the same time
# dB, in the file's own YUV 4:2:0 (BT.709, limited range). Measured on frame 60: 40.4 in Chromium
# (VP9), 42.2 in Firefox (H.264); against the stills of frames 59 and 61, 30 to 31 dB.
VIDEO_MIN_PSNR = 35.0
# In RGB, the picture may be at most this much under the desktop's own x264 capture of the same
# frame, the same span captured (measured: Chromium 35.9 dB, Firefox 36.1 dB, the desktop 36.4 dB).
VIDEO_RGB_MARGIN_DB = 1.0
VIDEO_AUDIO_SLACK_S = 0.05        # the audio's length and decoded samples against the video's
VIDEO_MIN_CORRELATION = 0.9       # normalised, against ffmpeg's decode of the music
# Each channel against the music's same channel: the music's two channels correlate 0.69 with
# each other, a mix of both 0.92 with each, so swapped or mixed channels fall under it (measured
# 0.996 on both).
VIDEO_MIN_CHANNEL_CORRELATION = 0.95
# The file's colour tags: the frames' BT.709 with limited range, as the module writes them.
VIDEO_COLOUR_TAGS = {"color_space": "bt709", "color_transfer": "bt709", "color_primaries": "bt709",
                     "color_range": "tv"}
VIDEO_MAX_LAG_S = 0.010
MIX_RATE = 44100
SHOW_GAIN = 192 / 255             # the desktop's channel volume for the music
VIDEO_DONE = "/^(saved |failed|cancelled)/.test(document.title) && document.title"


def clear_downloads(page):
    for name in os.listdir(page.downloads):
        os.remove(os.path.join(page.downloads, name))


def downloaded(page, name, size, timeout=30):
    """The file NAME of SIZE bytes in the downloads' folder, once the browser has finished it."""
    path = os.path.join(page.downloads, name)
    deadline = time.monotonic() + timeout
    while not (os.path.exists(path) and os.path.getsize(path) == size):
        if time.monotonic() > deadline:
            raise TimeoutError(f"{name} of {size} bytes not downloaded; the folder holds {os.listdir(page.downloads)}")
        time.sleep(0.1)
    return path


def make_video(page, base, query, timeout=300):
    """Opens index.html?video&QUERY, waits for the file and returns its path and the page's figures."""
    clear_downloads(page)
    open_page(page, base + "index.html?video&" + query)
    title = page.wait_for(VIDEO_DONE, timeout, f"the video of {query}")
    assert title.startswith("saved "), f"{query}: title '{title}'"
    figures = page.evaluate("window.pellumPage.video")
    assert title == "saved " + figures["name"], f"{query}: title '{title}', page {figures}"
    errors = console_errors(page)
    assert not errors, f"{query}: console errors {errors}"
    return downloaded(page, figures["name"], figures["bytes"]), figures


def probe(path):
    """ffprobe's view of a file: its format and streams, with the frames counted by decoding."""
    report = subprocess.run(["ffprobe", "-v", "error", "-count_frames", "-show_entries",
                             "format=format_name,duration:stream=codec_type,codec_name,nb_read_frames,duration,"
                             "sample_rate,width,height,color_space,color_transfer,color_primaries,color_range",
                             "-of", "json", path], capture_output=True, text=True)
    assert report.returncode == 0, f"{path}: ffprobe: {report.stderr}"
    return json.loads(report.stdout)


def desktop_capture(compare_frames, out, start_s, fps, frames, options=()):
    """The desktop's capture of FRAMES stepped frames from START_S seconds into OUT (a folder or a video)."""
    program = os.path.join(os.path.dirname(compare_frames), "pellum")
    command = [program, "--capture", out, "--start", str(start_s), "--fps", str(fps), "--frames", str(frames),
               *options]
    # No display needed: without one the desktop draws on SDL's off-screen driver.
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    done = subprocess.run(command, capture_output=True, text=True, env=dict(env, LIBGL_ALWAYS_SOFTWARE="1"))
    assert done.returncode == 0, f"{' '.join(command)}: {done.stderr}"


def desktop_stills(compare_frames, start_s, fps, indices, folder, greeting=None, size=None):
    """The desktop's stepped frames INDICES of a capture from START_S seconds, as PNGs in FOLDER."""
    options = ["--stills", ",".join(map(str, indices)), "--stills-only"] + (["--greeting", greeting] if greeting else []) \
        + (["--size", size] if size else [])
    desktop_capture(compare_frames, folder, start_s, fps, max(indices) + 1, options)
    return [os.path.join(folder, f"frame_{index:06d}.png") for index in indices]


def desktop_still(compare_frames, start_s, fps, index, folder, greeting=None):
    """The desktop's stepped frame INDEX of a capture from START_S seconds, as a PNG in FOLDER."""
    return desktop_stills(compare_frames, start_s, fps, [index], folder, greeting)[0]


def rgb_psnr(video, frame, still):
    """PSNR (dB) of the video's frame FRAME against a still in RGB, the frame turned into RGB as
    its tags say (untagged, as players take it: BT.601)."""
    graph = (f"[0:v]select=eq(n\\,{frame}),scale=in_color_matrix=auto:in_range=auto,format=gbrp[a];"
             "[1:v]format=gbrp[b];[a][b]psnr")
    return ffmpeg_psnr(video, still, graph, "r:\\S+ g:\\S+ b:\\S+", "RGB PSNR")


def ffmpeg_psnr(video, still, graph, channels, what):
    """The average PSNR (dB) that ffmpeg's psnr filter reports for GRAPH over VIDEO and STILL."""
    report = subprocess.run(["ffmpeg", "-hide_banner", "-i", video, "-i", still, "-lavfi", graph, "-f", "null", "-"],
                            capture_output=True, text=True)
    match = re.search(r"PSNR " + channels + r" average:(\S+)", report.stderr)
    assert match, f"{video}: no {what}: {report.stderr[-500:]}"
    return float(match.group(1))


def stream_end(path, kind):
    """Where the file's first stream of KIND ('v' or 'a') ends, in seconds: the latest end of its
    packets, from their own times, never the container's duration (a stream without a duration of
    its own would be measured by the file's longest stream)."""
    report = subprocess.run(["ffprobe", "-v", "error", "-select_streams", f"{kind}:0", "-show_entries",
                             "packet=pts_time,duration_time", "-of", "csv=p=0", path], capture_output=True, text=True)
    assert report.returncode == 0, f"{path}: ffprobe: {report.stderr}"
    ends = [float(pts) + float(duration) for pts, duration in
            (line.split(",")[:2] for line in report.stdout.split())
            if re.match(r"^-?[0-9.]+$", pts) and re.match(r"^[0-9.]+$", duration)]
    assert ends, f"{path}: no timed packets in its stream {kind}"
    return max(ends)


def frame_times(path):
    """The presentation times (s) of the video's frames, in order."""
    report = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries", "packet=pts_time",
                             "-of", "csv=p=0", path], capture_output=True, text=True, check=True)
    return sorted(float(line.strip(",")) for line in report.stdout.split())


def check_video_file(path, figures, frames, fps, size):
    """What every saved video must be: the kind its name says, in one of the kinds, at SIZE, with
    the colour tags of its frames, FRAMES frames at FPS, and as much sound, in packets and in
    decoded samples. Returns the streams and the lengths (video s, audio s, samples)."""
    info = probe(path)
    container = "mp4" if "mp4" in info["format"]["format_name"] else "webm"
    assert figures["name"].endswith("." + container), f"{figures['name']} holds {info['format']['format_name']}"
    streams = {s["codec_type"]: s for s in info["streams"]}
    video, audio = streams["video"], streams["audio"]
    assert video["codec_name"] in VIDEO_KINDS[container][0] and audio["codec_name"] in VIDEO_KINDS[container][1], \
        f"{container} with {video['codec_name']} and {audio['codec_name']}"
    assert (video["width"], video["height"]) == size, f"{video['width']}x{video['height']}, not {size[0]}x{size[1]}"
    tags = {name: video.get(name) for name in VIDEO_COLOUR_TAGS}
    assert tags == VIDEO_COLOUR_TAGS, f"the video is tagged {tags}"
    assert int(video["nb_read_frames"]) == frames, f"{video['nb_read_frames']} frames, not {frames}"
    times = frame_times(path)
    steps = [b - a for a, b in zip(times, times[1:])]
    assert all(abs(step - 1 / fps) < 0.002 for step in steps), \
        f"frames {min(steps):.4f} to {max(steps):.4f} s apart, not 1/{fps} s"
    seconds = frames / fps
    video_s, audio_s = stream_end(path, "v"), stream_end(path, "a")
    assert abs(video_s - seconds) <= 1 / fps, f"the video lasts {video_s} s, not {seconds} s"
    assert abs(audio_s - video_s) <= VIDEO_AUDIO_SLACK_S, f"the audio lasts {audio_s} s, the video {video_s} s"
    samples = len(stereo_samples(["-i", path])[0])
    expected = round(seconds * MIX_RATE)
    assert abs(samples - expected) <= VIDEO_AUDIO_SLACK_S * MIX_RATE, \
        f"{samples} samples of sound decoded, {expected} for {seconds} s"
    return video, audio, video_s, audio_s, samples


def video_psnr(video, frame, still):
    """PSNR (dB) of the video's frame FRAME against a still, in the video's YUV 4:2:0: the still
    turned into BT.709 with limited range, as the file says its frames are."""
    graph = (f"[0:v]select=eq(n\\,{frame}),format=yuv420p[a];"
             "[1:v]scale=out_color_matrix=bt709:out_range=tv,format=yuv420p[b];[a][b]psnr")
    return ffmpeg_psnr(video, still, graph, "y:\\S+ u:\\S+ v:\\S+", "PSNR")


def video_frame(video, frame, path):
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-i", video, "-vf", f"select=eq(n\\,{frame})", "-frames:v", "1",
                    "-pix_fmt", "rgb24", path], check=True)
    return path


def stereo_samples(command):
    """16-bit samples of the left and of the right channel at the mix's rate from an ffmpeg command's input options."""
    raw = subprocess.run(["ffmpeg", "-v", "error", *command, "-ac", "2", "-ar", str(MIX_RATE), "-f", "s16le", "-"],
                         capture_output=True, check=True).stdout
    both = array.array("h", raw)
    return both[0::2], both[1::2]


def mono_samples(command):
    """16-bit mono samples at the mix's rate from an ffmpeg command's input options."""
    raw = subprocess.run(["ffmpeg", "-v", "error", *command, "-ac", "1", "-ar", str(MIX_RATE), "-f", "s16le", "-"],
                         capture_output=True, check=True).stdout
    return array.array("h", raw)


def correlation_at(mine, reference, lag):
    """Normalised cross-correlation of two signals with MINE LAG samples later."""
    a = mine[lag:] if lag >= 0 else mine
    b = reference if lag >= 0 else reference[-lag:]
    count = min(len(a), len(b))
    a, b = a[:count], b[:count]
    energy = math.sqrt(sum(map(operator.mul, a, a)) * sum(map(operator.mul, b, b)))
    return sum(map(operator.mul, a, b)) / energy if energy > 0 else 0.0


def best_correlation(mine, reference, max_lag, step=4):
    """The highest normalised cross-correlation over lags of at most MAX_LAG samples either way,
    and its lag: found on sums of STEP samples, then to the sample around it (plain Python is
    slow at a million products a lag)."""
    def coarse(signal):
        return array.array("d", (sum(signal[i:i + step]) for i in range(0, len(signal) - step + 1, step)))
    small_mine, small_reference = coarse(mine), coarse(reference)
    _, near = max((correlation_at(small_mine, small_reference, lag), lag)
                  for lag in range(-(max_lag // step), max_lag // step + 1))
    return max((correlation_at(mine, reference, lag), lag)
               for lag in range(near * step - step, near * step + step + 1) if abs(lag) <= max_lag)


def test_video_span_matches_desktop(page, base, out, compare_frames, music):
    path, figures = make_video(page, base, f"start={VIDEO_START_S}&frames={VIDEO_FRAMES}&fps={VIDEO_FPS}")
    kept = os.path.join(out, "video_" + figures["name"])
    shutil.copy(path, kept)
    video, audio, video_s, audio_s, samples = check_video_file(path, figures, VIDEO_FRAMES, VIDEO_FPS, (1024, 768))
    seconds = VIDEO_FRAMES / VIDEO_FPS
    # The picture: the desktop's still of the same time, and not those of the frames either side,
    # which must score under the bound (an off-by-one frame fails); in RGB, near the desktop's
    # own capture of it.
    folder = tempfile.mkdtemp(prefix="pellum-still-")
    try:
        before, still, after = desktop_stills(compare_frames, VIDEO_START_S, VIDEO_FPS,
                                              [VIDEO_STILL - 1, VIDEO_STILL, VIDEO_STILL + 1], folder)
        psnr = video_psnr(path, VIDEO_STILL, still)
        neighbours = [video_psnr(path, VIDEO_STILL, before), video_psnr(path, VIDEO_STILL, after)]
        rgb = rgb_psnr(path, VIDEO_STILL, still)
        capture = os.path.join(folder, "desktop.mp4")
        desktop_capture(compare_frames, capture, VIDEO_START_S, VIDEO_FPS, VIDEO_FRAMES)
        desktop_rgb = rgb_psnr(capture, VIDEO_STILL, still)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    video_frame(path, VIDEO_STILL, os.path.join(out, f"video_frame_{VIDEO_STILL:06d}.png"))
    assert psnr >= VIDEO_MIN_PSNR, f"frame {VIDEO_STILL}: {psnr:.2f} dB against the desktop's still"
    assert max(neighbours) < VIDEO_MIN_PSNR, \
        f"frame {VIDEO_STILL} scores {neighbours[0]:.2f} and {neighbours[1]:.2f} dB against the stills either side"
    assert rgb >= desktop_rgb - VIDEO_RGB_MARGIN_DB, \
        f"frame {VIDEO_STILL}: {rgb:.2f} dB in RGB, the desktop's capture {desktop_rgb:.2f} dB"
    # The sound: the music from the span's start at the show's volume, each channel its own.
    mine = mono_samples(["-i", path])
    span = ["-i", music, "-af", f"atrim=start={VIDEO_START_S}:duration={seconds},asetpts=N/SR/TB,volume={SHOW_GAIN:.6f}"]
    reference = mono_samples(span)
    correlation, lag = best_correlation(mine, reference, round(VIDEO_MAX_LAG_S * MIX_RATE))
    assert correlation >= VIDEO_MIN_CORRELATION, f"the audio correlates {correlation:.3f} at most with the music"
    level = math.sqrt(sum(map(operator.mul, mine, mine)) / len(mine))
    level_reference = math.sqrt(sum(map(operator.mul, reference, reference)) / len(reference))
    assert abs(level / level_reference - 1) < 0.1, f"the audio's level is {level / level_reference:.3f} of the music's"
    channels = [correlation_at(m, r, lag) for m, r in zip(stereo_samples(["-i", path]), stereo_samples(span))]
    assert min(channels) >= VIDEO_MIN_CHANNEL_CORRELATION, \
        f"left and right correlate {channels[0]:.3f} and {channels[1]:.3f} with the music's left and right"
    return (f"{figures['kind']}: {figures['bytes']} bytes in {figures['ms'] / 1000:.1f} s; {video['nb_read_frames']} "
            f"frames, video {video_s:.3f} s, audio {audio_s:.4f} s, {samples} samples; frame {VIDEO_STILL} "
            f"{psnr:.2f} dB against the desktop (its neighbours {neighbours[0]:.2f} and {neighbours[1]:.2f}), "
            f"{rgb:.2f} dB in RGB (the desktop's capture {desktop_rgb:.2f}); audio correlation {correlation:.4f} at "
            f"{lag / MIX_RATE * 1000:+.1f} ms (left {channels[0]:.4f}, right {channels[1]:.4f}), level "
            f"{level / level_reference:.3f} of the music's")


# The larger sizes at 30 fps: the frame counts keep them short (SwiftShader draws 1920 x 1440
# slowly); the last frame is compared with the desktop's still at that size.
VIDEO_SIZES = [((1440, 1080), 31), ((1920, 1440), 16)]
VIDEO_SIZES_FPS = 30


def test_video_sizes_at_30_fps(page, base, out, compare_frames):
    notes = []
    for (width, height), frames in VIDEO_SIZES:
        size = f"{width}x{height}"
        path, figures = make_video(page, base, f"start={VIDEO_START_S}&frames={frames}&fps={VIDEO_SIZES_FPS}&size={size}")
        _, _, video_s, audio_s, samples = check_video_file(path, figures, frames, VIDEO_SIZES_FPS, (width, height))
        folder = tempfile.mkdtemp(prefix="pellum-still-")
        try:
            still, = desktop_stills(compare_frames, VIDEO_START_S, VIDEO_SIZES_FPS, [frames - 1], folder, size=size)
            psnr = video_psnr(path, frames - 1, still)
        finally:
            shutil.rmtree(folder, ignore_errors=True)
        assert psnr >= VIDEO_MIN_PSNR, f"{size}: frame {frames - 1}: {psnr:.2f} dB against the desktop's still"
        notes.append(f"{size}: {figures['kind']}, {figures['bytes']} bytes in {figures['ms'] / 1000:.1f} s, {frames} "
                     f"frames 1/30 s apart, video {video_s:.3f} s, audio {audio_s:.4f} s, {samples} samples, frame "
                     f"{frames - 1} {psnr:.2f} dB")
    return "; ".join(notes)


# The greeting's video: frame 60 (41 s) shows its fourth paragraph where the show has its own.
GREETING_VIDEO_FRAMES = VIDEO_STILL + 1
# Differences the encoding leaves stay under this (measured: 487 px of the frame over it against
# the desktop's still of the greeting); the texts' strokes, light on the sheet's fire, go over
# it (8090 px between the desktop's stills with and without the greeting).
TEXT_STEP = 64


def test_video_with_greeting(page, base, out, compare_frames, example):
    with open(example, "rb") as f:
        greeting = f.read()
    query = f"start={VIDEO_START_S}&frames={GREETING_VIDEO_FRAMES}&fps={VIDEO_FPS}&greeting={link_greeting(greeting)}"
    path, figures = make_video(page, base, query)
    assert figures["name"].startswith("pellum-greeting."), figures["name"]
    mine = video_frame(path, VIDEO_STILL, os.path.join(out, f"video_greeting_{VIDEO_STILL:06d}.png"))
    folder = tempfile.mkdtemp(prefix="pellum-still-")
    try:
        # Against the desktop's stills of the same time, with the show's own texts and with the greeting.
        own = desktop_still(compare_frames, VIDEO_START_S, VIDEO_FPS, VIDEO_STILL, folder)
        changed = differing_pixels(compare_frames, own, mine, TEXT_STEP)
        shutil.rmtree(folder)
        still = desktop_still(compare_frames, VIDEO_START_S, VIDEO_FPS, VIDEO_STILL, folder, greeting=example)
        psnr = video_psnr(path, VIDEO_STILL, still)
        unchanged = differing_pixels(compare_frames, still, mine, TEXT_STEP)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    assert changed > GREETING_MIN_CHANGE, f"the greeting changed only {changed} px of the show's own frame"
    assert psnr >= VIDEO_MIN_PSNR, f"frame {VIDEO_STILL}: {psnr:.2f} dB against the desktop's still of the greeting"
    assert unchanged < changed / 4, \
        f"{unchanged} px differ from the desktop's still of the greeting, {changed} from the show's"
    return (f"{figures['name']}: frame {VIDEO_STILL} differs from the desktop's still of the show's own texts in "
            f"{changed} px and from its still of the greeting in {unchanged} px (by > {TEXT_STEP}/255); {psnr:.2f} dB "
            "from the latter")


def wait_video_state(page, states, timeout, what):
    condition = " || ".join(f"window.pellumPage.video.state == '{state}'" for state in states)
    page.wait_for(condition, timeout, what)
    return page.evaluate("window.pellumPage.video.state")


# Counts the frames the video maker has the module draw, and those drawn once Cancel is clicked
# (the count at the click is taken before the page's own handler runs). The module's export may
# replace itself at its first call (emscripten binds it late): a replacement is counted too.
WATCH_VIDEO_DRAWS = """(function() {
    var draw = Module._pellumVideoDraw;
    function counted(index) { window.videoDraws++; return draw(index); }
    window.videoDraws = 0;
    window.videoDrawsAtCancel = null;
    Object.defineProperty(Module, '_pellumVideoDraw', {configurable: true, get: function() { return counted; },
                                                       set: function(replacement) { draw = replacement; }});
    document.addEventListener('click', function(event) {
        if (event.target.id === 'video-cancel' && window.videoDrawsAtCancel === null)
            window.videoDrawsAtCancel = window.videoDraws;
    }, true);
})()"""
# "Cancel stops within a frame": the frame being drawn when Cancel is clicked may finish.
MAX_DRAWS_AFTER_CANCEL = 1


def cancel_video(page, what):
    """Clicks Cancel once frames of the video are made; waits for the end; returns the frames
    made when it was clicked and those drawn after it."""
    page.wait_for("window.pellumPage.video.done >= 12", 60, f"frames of {what}")
    click(page, "video-cancel")
    state = wait_video_state(page, ("cancelled", "saved", "failed"), 30, f"the end of {what}")
    assert state == "cancelled", f"{what} ended {state}"
    at_cancel = page.evaluate("window.videoDrawsAtCancel")
    assert at_cancel is not None, f"{what}: the click on Cancel was not seen"
    after = page.evaluate("window.videoDraws") - at_cancel
    assert after <= MAX_DRAWS_AFTER_CANCEL, f"{what}: {after} frames drawn after Cancel"
    return at_cancel, after


def test_video_cancel_leaves_nothing(page, base, out, example):
    with open(example, encoding="utf-8") as f:
        greeting = f.read()
    clear_downloads(page)
    open_page(page, base + "index.html")
    page.wait_for(panel_shown("question"), 30, "the start question")
    click(page, "make-open")
    page.wait_for(panel_shown("make"), 5, "the Make your own panel")
    page.evaluate(f"(function() {{ var t = document.getElementById('make-text'); t.value = {json.dumps(greeting)};"
                  " t.dispatchEvent(new Event('input')); })()")
    page.wait_for("document.getElementById('make-link').value != ''", 10, "the draft accepted")
    page.wait_for("!document.getElementById('make-video').disabled", 10, "Save as video offered")
    click_in_view(page, "make-video")
    page.wait_for(panel_shown("video"), 5, "the video panel")
    page.evaluate(WATCH_VIDEO_DRAWS)
    click(page, "video-save")
    # The page answers while it works: the frames are counted as they come.
    page.wait_for("window.pellumPage.video.done >= 12", 60, "frames of the video")
    status = page.evaluate("document.getElementById('video-status').textContent")
    assert re.match(r"^\d+ %, \d+:\d\d left$", status), f"the progress says '{status}'"
    _, after = cancel_video(page, "the cancelled video")
    done = page.evaluate("window.pellumPage.video.done")
    line = page.evaluate("document.getElementById('video-line').textContent")
    time.sleep(1.5)
    assert not os.listdir(page.downloads), f"a cancelled video left {os.listdir(page.downloads)}"
    # The page goes on: back to the panel, then the show itself, with its own texts again.
    click(page, "video-back")
    page.wait_for(panel_shown("make"), 5, "the Make your own panel after Back")
    click_in_view(page, "make-back")
    start_show(page, "window")
    page.wait_for("Module.pellumAudio.lastMs >= 500", 20, "the show's clock after the cancelled video")
    errors = console_errors(page)
    assert not errors, f"console errors {errors}"
    return (f"cancelled after {done} frames ('{status}'): {after} frames drawn after Cancel, said '{line}', "
            "nothing downloaded; the show then started")


# The whole show at the panel's default 30 fps, from 0 to 96.1 s.
SHOW_FRAMES_AT_30 = 2883


def test_video_from_end_and_link_cancelled(page, base, out):
    # The end panel's Save as video makes the show just seen, the whole of it: started, counted,
    # cancelled. A link started near the end reaches the end in about a second.
    clear_downloads(page)
    open_page(page, base + "index.html?start=95")
    start_show(page, "window")
    page.wait_for(panel_shown("end"), 20, "the end of the show")
    page.evaluate(WATCH_VIDEO_DRAWS)
    click(page, "end-video")
    page.wait_for(panel_shown("video"), 5, "the video panel from the end")
    click(page, "video-save")
    page.wait_for("window.pellumPage.video.frames > 0", 30, "the end's video begun")
    frames = page.evaluate("window.pellumPage.video.frames")
    assert frames == SHOW_FRAMES_AT_30, f"the end's video has {frames} frames, not the whole show's {SHOW_FRAMES_AT_30}"
    at_cancel, after = cancel_video(page, "the end's video")
    line = page.evaluate("document.getElementById('video-line').textContent")
    assert line == "Cancelled: nothing was saved.", f"the panel says '{line}'"
    click(page, "video-back")
    page.wait_for(panel_shown("end"), 5, "the end panel after Back")
    # A video link, cancelled: its title says so.
    open_page(page, base + "index.html?video&start=0&frames=600")
    page.wait_for("window.pellumPage.video.done >= 1", 60, "the link's video begun")
    page.evaluate(WATCH_VIDEO_DRAWS)
    _, link_after = cancel_video(page, "the link's video")
    title = page.wait_for(VIDEO_DONE, 10, "the link's title")
    assert title == "cancelled", f"the link's title is '{title}'"
    time.sleep(1.5)
    assert not os.listdir(page.downloads), f"a cancelled video left {os.listdir(page.downloads)}"
    errors = console_errors(page)
    assert not errors, f"console errors {errors}"
    return (f"the end's video: {frames} frames, cancelled after {at_cancel} with {after} drawn after it, "
            f"'{line}'; the link's: title '{title}', {link_after} drawn after Cancel; nothing downloaded")


# Where the browser has no VideoEncoder: the same one line in the link's title and beside the
# Make your own panel's button, which is then disabled.
NO_VIDEO_ENCODER = "delete window.VideoEncoder;"
NO_ENCODER_LINE = ("this browser cannot encode video (it has no VideoEncoder); make it with the desktop program "
                   "instead: pellum --capture greeting.mp4 --greeting greeting.txt")


def test_video_refused_without_encoder(page, base, out):
    script = page.command("Page.addScriptToEvaluateOnNewDocument", source=NO_VIDEO_ENCODER)["identifier"]
    try:
        clear_downloads(page)
        open_page(page, base + f"index.html?video&start={VIDEO_START_S}&frames=10")
        title = page.wait_for(VIDEO_DONE, 60, "the refusal")
        assert title == "failed: " + NO_ENCODER_LINE, f"title '{title}'"
        assert page.evaluate(panel_shown("failed")), "the failure panel is not shown"
        errors = console_errors(page)
        assert errors == ["pellum: " + NO_ENCODER_LINE], f"errors {errors}"
        open_page(page, base + "index.html")
        page.wait_for(panel_shown("question"), 30, "the start question")
        click(page, "make-open")
        page.wait_for(panel_shown("make"), 5, "the Make your own panel")
        note = page.wait_for("document.getElementById('make-video-note').textContent", 10, "the button's note")
        assert note == NO_ENCODER_LINE, f"the panel says '{note}'"
        assert page.evaluate("document.getElementById('make-video').disabled"), "Save as video is offered"
        assert not os.listdir(page.downloads), f"downloads {os.listdir(page.downloads)}"
    finally:
        page.command("Page.removeScriptToEvaluateOnNewDocument", identifier=script)
    return NO_ENCODER_LINE


# A browser that encodes no H.264 (as some Linux builds without openh264): VP9 or VP8 in WebM. And
# one that encodes nothing: the one line that says so.
# (Also run on the about:blank before each page, where Firefox has no WebCodecs: not secure.)
NO_H264_ENCODER = """(function() {
    if (typeof VideoEncoder !== 'function') return;
    var real = VideoEncoder.isConfigSupported.bind(VideoEncoder);
    VideoEncoder.isConfigSupported = function(config) {
        if (/^avc/.test(config.codec)) return Promise.resolve({supported: false, config: config});
        return real(config);
    };
})();"""
NO_VIDEO_CODEC = """(function() {
    if (typeof VideoEncoder !== 'function') return;
    VideoEncoder.isConfigSupported = function(config) { return Promise.resolve({supported: false, config: config}); };
})();"""
NO_CODEC_LINE = ("this browser has no encoder for H.264, VP9 or VP8 video with AAC or Opus sound; make it with the "
                 "desktop program instead: pellum --capture greeting.mp4 --greeting greeting.txt")
WEBM_VIDEO_FRAMES = 10


def test_video_without_h264_is_webm(page, base, out):
    script = page.command("Page.addScriptToEvaluateOnNewDocument", source=NO_H264_ENCODER)["identifier"]
    try:
        path, figures = make_video(page, base, f"start={VIDEO_START_S}&frames={WEBM_VIDEO_FRAMES}&fps={VIDEO_FPS}")
    finally:
        page.command("Page.removeScriptToEvaluateOnNewDocument", identifier=script)
    info = probe(path)
    streams = {s["codec_type"]: s for s in info["streams"]}
    assert figures["name"] == "pellum.webm" and "webm" in info["format"]["format_name"], \
        f"{figures['name']}: {info['format']['format_name']}"
    assert streams["video"]["codec_name"] in ("vp9", "vp8") and streams["audio"]["codec_name"] == "opus", streams
    assert int(streams["video"]["nb_read_frames"]) == WEBM_VIDEO_FRAMES, streams["video"]
    script = page.command("Page.addScriptToEvaluateOnNewDocument", source=NO_VIDEO_CODEC)["identifier"]
    try:
        clear_downloads(page)
        open_page(page, base + f"index.html?video&start={VIDEO_START_S}&frames={WEBM_VIDEO_FRAMES}")
        title = page.wait_for(VIDEO_DONE, 60, "the refusal without a video codec")
        errors = console_errors(page)
    finally:
        page.command("Page.removeScriptToEvaluateOnNewDocument", identifier=script)
    assert title == "failed: " + NO_CODEC_LINE, f"title '{title}'"
    assert errors == ["pellum: " + NO_CODEC_LINE], f"errors {errors}"
    assert not os.listdir(page.downloads), f"downloads {os.listdir(page.downloads)}"
    return (f"without H.264: {figures['name']} with {streams['video']['codec_name']} and "
            f"{streams['audio']['codec_name']}, {figures['bytes']} bytes; without any: '{NO_CODEC_LINE}'")


VIDEO_REFUSALS = [
    ("start=abc", "start=abc is not a time of the show (seconds from 0 to 96.1)"),
    ("start=97", "start=97 is not a time of the show (seconds from 0 to 96.1)"),
    ("fps=25", "fps=25 is not a rate a video can have (30 or 60)"),
    ("fps=sixty", "fps=sixty is not a rate a video can have (30 or 60)"),
    ("size=800x600", "size=800x600 is not a size a video can have (1024x768, 1440x1080 or 1920x1440)"),
    ("size=1024", "size=1024 is not a size a video can have (1024x768, 1440x1080 or 1920x1440)"),
    ("frames=0", "frames=0 is not a frame count"),
    ("frames=-3", "frames=-3 is not a frame count"),
    ("start=95&frames=100", "frames=100 is more than the 33 frames from 95 s to the show's end at 30 fps"),
    ("start=96.1", "start=96.1 leaves no frame before the show's end"),
]
FIREFOX_VIDEO_REFUSAL = 8   # the module's arithmetic on the span, past its parsing


def test_video_link_refusals(page, base, out):
    refusals = table_rows(page, VIDEO_REFUSALS, FIREFOX_VIDEO_REFUSAL)
    for query, line in refusals:
        open_page(page, base + "index.html?video&" + query)
        page.wait_for(VIDEO_DONE, 60, query)
        title = page.evaluate("document.title")
        assert title == "failed: " + line, f"{query}: title '{title}'"
        assert page.evaluate(panel_shown("failed")), f"{query}: the failure panel is not shown"
        shown = page.evaluate("document.getElementById('failure').textContent")
        assert shown == line, f"{query}: the page shows '{shown}'"
        errors = console_errors(page)
        assert errors == ["pellum: " + line], f"{query}: errors {errors}"
    return f"{len(refusals)} of {len(VIDEO_REFUSALS)} links refused on the page and in the title"


# A browser that cannot decode Ogg Vorbis (older Safari): every decodeAudioData refuses, as such
# a browser refuses the music.
NO_VORBIS = """(function() {
    var Offline = window.OfflineAudioContext;
    if (!Offline) return;
    Offline.prototype.decodeAudioData = function(bytes, resolve, reject) {
        var error = new DOMException('Unable to decode audio data', 'EncodingError');
        if (reject) reject(error);
        var refused = Promise.reject(error);
        refused.catch(function() {});
        return refused;
    };
})();"""


def test_browser_without_vorbis_uses_wasm_decoder(page, base, out):
    script = page.command("Page.addScriptToEvaluateOnNewDocument", source=NO_VORBIS)["identifier"]
    try:
        open_page(page, base + "index.html")
        page.wait_for(panel_shown("question"), 60, "the start question without the browser's decoder")
        start_show(page, "window")
        # The question comes before the module runs, so the music's state is read once it plays.
        page.wait_for("Module.pellumAudio && Module.pellumAudio.lastMs >= 1000", 20, "a second of the show")
        decoder = page.evaluate("Module.pellumAudio.decoder")
        silent = page.evaluate("Module.pellumAudio.silent")
        errors = console_errors(page)
    finally:
        page.command("Page.removeScriptToEvaluateOnNewDocument", identifier=script)
    assert decoder == "wasm", f"the music was decoded by '{decoder}'"
    assert not silent, "the show runs without music"
    assert not errors, f"console errors: {errors}"
    return "the browser refused the music; the module decoded it and the show played with it"


# A screen of 1024 x 768 CSS pixels at 10 device pixels each: the drawing buffer stops at
# 7680 x 4320, in the canvas's own 4:3 shape.
MAX_CANVAS = (7680, 4320)
DENSE_RATIO = 10


def test_canvas_capped_at_8k(page, base, out):
    page.command("Emulation.setDeviceMetricsOverride", width=1024, height=768, deviceScaleFactor=DENSE_RATIO,
                 mobile=False)
    try:
        open_page(page, base + "index.html")
        page.wait_for(panel_shown("question"), 30, "the start question")
        click(page, "window")
        page.wait_for("window.pellumPage.frameMs.length >= 2", 60, "frames on the dense screen")
        left, top, css_width, css_height, buffer_width, buffer_height, _, _ = page.evaluate(CANVAS_BOX)
        errors = console_errors(page)
    finally:
        page.command("Emulation.setDeviceMetricsOverride", width=1024, height=768, deviceScaleFactor=1, mobile=False)
    assert buffer_width <= MAX_CANVAS[0] and buffer_height <= MAX_CANVAS[1], \
        f"a drawing buffer of {buffer_width} x {buffer_height}"
    assert buffer_width == MAX_CANVAS[0] or buffer_height == MAX_CANVAS[1], \
        f"a drawing buffer of {buffer_width} x {buffer_height}, under the cap on both sides"
    assert abs(buffer_width * css_height - buffer_height * css_width) <= max(css_width, css_height), \
        f"a drawing buffer of {buffer_width} x {buffer_height} for a canvas of {css_width:g} x {css_height:g} CSS px"
    assert not errors, f"console errors: {errors}"
    return f"canvas {css_width:g} x {css_height:g} CSS px at {DENSE_RATIO} device px each: buffer {buffer_width} x {buffer_height}"


# scripts/web-benchmark.sh, as the README offers it: its JSON line for a short run, and its
# refusal of a frame count that is none.
SCRIPT_BENCHMARK_FRAMES = 30


def test_web_benchmark_script(page, base, out):
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    script = os.path.join(source, "scripts", "web-benchmark.sh")
    run = subprocess.run([script, str(SCRIPT_BENCHMARK_FRAMES)], capture_output=True, text=True, timeout=300)
    assert run.returncode == 0, f"web-benchmark.sh: exit code {run.returncode}: {run.stderr[-300:]}"
    lines = run.stdout.splitlines()
    assert len(lines) == 1, f"web-benchmark.sh printed {lines}"
    figures = json.loads(lines[0])
    assert figures["frames"] == SCRIPT_BENCHMARK_FRAMES and (figures["width"], figures["height"]) == (1024, 768), figures
    assert 0 < figures["frame_ms_median"] <= figures["frame_ms_p95"] <= figures["frame_ms_worst"], figures
    refused = subprocess.run([script, "0"], capture_output=True, text=True, timeout=60)
    assert refused.returncode == 2 and "usage" in refused.stderr, f"frames 0: exit code {refused.returncode}, {refused.stderr}"
    return f"{lines[0]}; frames 0 refused with its usage"


# Tests whose console must stay free of errors from their first navigation to their end.
QUIET_TESTS = {"test_page_loads_without_console_errors", "test_click_starts_show_and_clock_advances",
               "test_escape_ends_show", "test_leaving_full_screen_ends_show", "test_natural_end_then_play_again",
               "test_lost_context_ends_show", "test_player_keys_tap_and_link", "test_pause_holds_picture",
               "test_wake_lock_held_while_show_plays", "test_copy_link_hands_over_greeting"}


# Chromium only: mobile emulation and a second browser without WebGL are DevTools' own, and
# headless Firefox has no full screen to leave.
CHROMIUM_ONLY = {"test_load_on_slow_network", "test_phone_tap_starts_show_fitted", "test_browser_without_webgl_is_told",
                 "test_canvas_capped_at_8k", "test_web_benchmark_script",
                 "test_leaving_full_screen_ends_show"}
FIREFOX_ONLY = {"test_firefox_real_audio_output", "test_load_from_slow_server"}


BROWSERS = ("chromium", "firefox")


def runs_in(browser, test):
    return not (browser != "chromium" and test.__name__ in CHROMIUM_ONLY) \
        and not (browser != "firefox" and test.__name__ in FIREFOX_ONLY)


def run_tests(browser, page, base, out, tests):
    passed = failed = 0
    for test, extra in tests:
        started = time.monotonic()
        try:
            note = test(page, base, out, *extra)
            if test.__name__ in QUIET_TESTS:
                errors = console_errors(page)
                assert not errors, f"console errors: {errors}"
            passed += 1
            print(f"PASS {browser} {test.__name__} ({time.monotonic() - started:.0f} s): {note}", flush=True)
        except Exception as error:  # one failing case must not hide the others
            failed += 1
            print(f"FAIL {browser} {test.__name__} ({time.monotonic() - started:.0f} s): {error}", flush=True)
    return passed, failed


def chosen_tests(tests, only, browsers):
    """Each browser's share of the tests; an error line instead when the choice is one that would
    run nothing, or less than it names."""
    if not browsers:
        return None, "WEB_TEST_BROWSERS names no browser (chromium, firefox or both)"
    unknown = [b for b in browsers if b not in BROWSERS]
    if unknown:
        return None, f"WEB_TEST_BROWSERS: no browser {' '.join(unknown)} (chromium, firefox or both)"
    names = {test.__name__ for test, _ in tests}
    unknown = [name for name in only if name not in names]
    if unknown:
        return None, f"WEB_TEST_ONLY: no test {' '.join(unknown)} (tests: {' '.join(sorted(names))})"
    plan = {browser: [(test, extra) for test, extra in tests
                      if (not only or test.__name__ in only) and runs_in(browser, test)] for browser in browsers}
    idle = [name for name in only if not any(test.__name__ == name for share in plan.values() for test, _ in share)]
    if idle:
        return None, f"WEB_TEST_ONLY: {' '.join(idle)} runs in none of: {' '.join(browsers)}"
    return plan, None


def main():
    build, golden, out, compare_frames = sys.argv[1:5]
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    example = os.path.join(source, "examples", "greeting.txt")
    music = os.path.join(source, "data", "chicken-surplus.ogg")
    only = os.environ.get("WEB_TEST_ONLY", "").split()   # some tests by name, when working on them
    browsers = os.environ.get("WEB_TEST_BROWSERS", " ".join(BROWSERS)).split()
    tests = [
        (test_page_loads_without_console_errors, ()),
        (test_stepped_frames_match_golden, (golden, os.path.abspath(compare_frames))),
        (test_greeting_link_round_trip, (golden, os.path.abspath(compare_frames), example)),
        (text_test.test_scripts_match_desktop, (stepped_still, os.path.abspath(compare_frames))),
        (text_test.test_long_japanese_line_refused, (open_page, panel_shown, link_greeting)),
        (text_test.test_webfonts_only_when_needed, (open_page, stepped_still)),
        (text_test.test_page_words_in_three_languages, (open_page, panel_shown, link_greeting)),
        (test_greeting_refused_on_page, ()),
        (test_greeting_markup_stays_text, ()),
        (test_copy_link_hands_over_greeting, (example,)),
        (test_click_starts_show_and_clock_advances, ()),
        (test_wake_lock_held_while_show_plays, ()),
        (test_escape_ends_show, ()),
        (test_leaving_full_screen_ends_show, ()),
        (test_natural_end_then_play_again, ()),
        (test_lost_context_ends_show, ()),
        (test_start_up_failures_told, ()),
        (test_stepped_refusals_on_page, ()),
        (test_benchmark_reports_frame_times, ()),
        (test_live_show_without_audio_output, ()),
        (test_wasm_decoder_matches_browser, ()),
        (test_phone_tap_starts_show_fitted, ()),
        (test_single_file_plays_from_disk, (os.path.join(build, "single", "pellum.html"), golden,
                                            os.path.abspath(compare_frames))),
        (test_player_keys_tap_and_link, ()),
        (test_pause_holds_picture, (os.path.abspath(compare_frames),)),
        (test_bad_start_in_link_is_refused, ()),
        (test_browser_without_webgl_is_told, ()),
        (test_firefox_real_audio_output, ()),
        (test_video_span_matches_desktop, (os.path.abspath(compare_frames), music)),
        (test_video_sizes_at_30_fps, (os.path.abspath(compare_frames),)),
        (test_video_with_greeting, (os.path.abspath(compare_frames), example)),
        (test_video_cancel_leaves_nothing, (example,)),
        (test_video_from_end_and_link_cancelled, ()),
        (test_video_refused_without_encoder, ()),
        (test_video_without_h264_is_webm, ()),
        (test_video_link_refusals, ()),
        (test_browser_without_vorbis_uses_wasm_decoder, ()),
        (test_canvas_capped_at_8k, ()),
        (test_web_benchmark_script, ()),
        (large_face_test.test_live_large_face_arrives_behind_the_show, (build, os.path.abspath(compare_frames))),
        (large_face_test.test_large_face_refused_keeps_small_face, (build, os.path.abspath(compare_frames))),
        (large_face_test.test_large_video_waits_for_the_atlas, (build, os.path.abspath(compare_frames))),
        (load_test.test_load_on_slow_network, ()),
        (load_test.test_music_streams_on_slow_network, (build,)),
        (load_test.test_loading_words_fit_and_read, (build,)),
        (load_test.test_load_from_slow_server, (build,)),
        (load_test.test_pictures_awaited_before_the_sheet, (build,)),
        (load_test.test_start_past_the_sheet_waits_for_the_pictures, (build,)),
        (load_test.test_music_keeps_up_on_a_link_of_its_bitrate_and_a_half, (build,)),
    ] + [(test, ()) for test in page_test.PAGE_TESTS]
    plan, refusal = chosen_tests(tests, only, browsers)
    if refusal:
        print(f"FAIL web: {refusal}", flush=True)
        print("web: 0 passed, 1 failed")
        return 1
    os.makedirs(out, exist_ok=True)
    server = serve(build)
    base = f"http://127.0.0.1:{server.server_address[1]}/"
    def run_browser(browser, share):
        browser_out = out if browser == "chromium" else os.path.join(out, browser)
        os.makedirs(browser_out, exist_ok=True)
        started = time.monotonic()
        try:
            with browser_page(browser) as page:
                counts = run_tests(browser, page, base, browser_out, share)
            print(f"{browser}: {len(share)} tests in {time.monotonic() - started:.0f} s", flush=True)
            return counts
        except Exception as error:  # a browser that does not start fails its share
            print(f"FAIL {browser}: {error}", flush=True)
            return 0, 1

    # The browsers side by side: much of a test is waiting for the page's clock, and each
    # browser has its own profile, output folder and pages.
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=len(plan)) as pool:
            results = list(pool.map(lambda item: run_browser(*item), plan.items()))
    finally:
        server.shutdown()
    passed = sum(counts[0] for counts in results)
    failed = sum(counts[1] for counts in results)
    print(f"web: {passed} passed, {failed} failed")
    return 1 if failed or not passed else 0


if __name__ == "__main__":
    sys.exit(main())
