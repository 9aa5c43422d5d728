"""The web build in headless Chromium (WebGL on SwiftShader), served from 127.0.0.1 only:
the page loads without console errors; stepped frames match tests/golden; a click starts the
show and its clock advances; Escape ends it.
Usage: web_test.py BUILD_WEB_DIR GOLDEN_DIR OUT_DIR"""
import base64
import functools
import http.server
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402

# Stepped frames against the desktop's golden frames: pixels whose colour differs by more than
# 8 % (ImageMagick's fuzz distance). Measured on SwiftShader against llvmpipe: 0, 520, 528, 531,
# 518 and 512 of 786432 pixels, from the filtering of the two software renderers. The limit
# leaves room for other SwiftShader versions while staying far under 1 % (7864).
GOLDEN_FUZZ = "8%"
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


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def log_message(self, *args):
        pass


def serve(directory):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=directory))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def start_chromium(profile, extra_flags=()):
    browser = shutil.which("chromium") or shutil.which("chromium-browser")
    if not browser:
        raise RuntimeError("chromium is not installed (scripts/install-deps.sh --web)")
    process = subprocess.Popen([browser, *CHROMIUM_FLAGS, *extra_flags, f"--user-data-dir={profile}", "about:blank"],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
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


def open_page(page, url):
    page.navigate(url)


def console_errors(page):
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


def click(page, element_id):
    box = page.evaluate(f"(function() {{ var r = document.getElementById('{element_id}').getBoundingClientRect();"
                        " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
    for kind in ("mousePressed", "mouseReleased"):
        page.command("Input.dispatchMouseEvent", type=kind, x=box[0], y=box[1], button="left", clickCount=1)


def panel_shown(name):
    return f"document.getElementById('{name}').classList.contains('shown')"


def test_page_loads_without_console_errors(page, base, out):
    open_page(page, base + "index.html")
    page.wait_for(panel_shown("question"), 30, "the start question")
    time.sleep(0.5)
    errors = console_errors(page)
    assert not errors, f"console errors: {errors}"
    return "start question shown, no console error"


def test_stepped_frames_match_golden(page, base, out, golden):
    figures = []
    for frame in STEPPED_FRAMES:
        started = time.monotonic()
        open_page(page, base + f"index.html?frame={frame}&fps=60")
        page.wait_for(f"document.title == 'done {frame}'", 120, f"stepped frame {frame}")
        seconds = time.monotonic() - started
        errors = console_errors(page)
        assert not errors, f"frame {frame}: console errors: {errors}"
        shot = page.command("Page.captureScreenshot", format="png",
                            clip={"x": 0, "y": 0, "width": 1024, "height": 768, "scale": 1})
        name = f"frame_{frame:06d}.png"
        path = os.path.join(out, name)
        with open(path, "wb") as f:
            f.write(base64.b64decode(shot["data"]))
        compare = subprocess.run(["compare", "-metric", "AE", "-fuzz", GOLDEN_FUZZ,
                                  os.path.join(golden, name), path, "null:"], capture_output=True, text=True)
        differing = compare.stderr.strip()
        assert differing.isdigit(), f"{name}: cannot compare ({differing})"
        percent = 100.0 * int(differing) / (1024 * 768)
        figures.append(f"{name}: {differing} px ({percent:.3f} %) differ by > {GOLDEN_FUZZ}, {seconds:.1f} s")
        assert int(differing) <= MAX_DIFFERING_PIXELS, figures[-1]
    return "; ".join(figures)


def test_click_starts_show_and_clock_advances(page, base, out):
    open_page(page, base + "index.html")
    page.wait_for(panel_shown("question"), 30, "the start question")
    click(page, "window")
    first_frame_ms = page.wait_for("window.pellumPage.firstFrameMs", 10, "the first frame after the click")
    early = page.evaluate("Module.pellumAudio.lastMs")
    loudest = 0.0
    for _ in range(30):   # three seconds
        time.sleep(0.1)
        loudest = max(loudest, *page.evaluate("Module.pellumAudio.levels || [0, 0]"))
    late = page.evaluate("Module.pellumAudio.lastMs")
    # Loose on purpose: the clock follows the audio device, which a loaded machine may delay.
    assert late >= early + 1000, f"the clock went from {early} ms to only {late} ms in 3 s"
    assert not page.evaluate(panel_shown("question")), "the question is still shown"
    assert 0.0 < loudest <= 1.0, f"the level meter read {loudest} at its loudest"
    median = page.evaluate("window.pellumPage.medianFrameMs()")
    frames = page.evaluate("window.pellumPage.frameMs.length")
    return (f"first frame {first_frame_ms:.0f} ms after the click; clock {early} -> {late} ms in 3 s; "
            f"loudest level {loudest:.2f}; "
            f"median frame time {median:.1f} ms over {frames} frames")


def test_escape_ends_show(page, base, out):
    # Follows the click test: the show is running.
    assert page.evaluate("Module.pellumAudio.playing"), "the show is not running"
    for kind in ("rawKeyDown", "keyUp"):
        page.command("Input.dispatchKeyEvent", type=kind, key="Escape", code="Escape",
                     windowsVirtualKeyCode=27, nativeVirtualKeyCode=27)
    page.wait_for(panel_shown("end"), 5, "the end of the show after Escape")
    assert not page.evaluate("Module.pellumAudio.playing"), "the music plays on"
    stopped = page.evaluate("Module.pellumAudio.lastMs")
    time.sleep(0.3)
    assert page.evaluate("Module.pellumAudio.lastMs") == stopped, "the clock runs on"
    errors = console_errors(page)
    assert not errors, f"console errors: {errors}"
    return f"the show ended at {stopped} ms and offers to play again"


def test_play_again_restarts_show(page, base, out):
    # Follows the Escape test: the end is shown. This time full screen is asked for.
    click(page, "again")
    page.wait_for(panel_shown("question"), 5, "the question again")
    click(page, "fullscreen")
    page.wait_for("window.pellumPage.firstFrameMs !== null", 10, "the first frame of the second show")
    restart = page.evaluate("Module.pellumAudio.lastMs")
    assert restart < 1500, f"the second show starts at {restart} ms, not from the beginning"
    page.wait_for("Module.pellumAudio.lastMs > 1000", 10, "the second show's clock")
    fullscreen = page.evaluate("document.fullscreenElement !== null")
    for kind in ("rawKeyDown", "keyUp"):
        page.command("Input.dispatchKeyEvent", type=kind, key="Escape", code="Escape",
                     windowsVirtualKeyCode=27, nativeVirtualKeyCode=27)
    page.wait_for(panel_shown("end"), 5, "the end of the second show")
    page.wait_for("document.fullscreenElement === null", 5, "leaving full screen")
    errors = console_errors(page)
    assert not errors, f"console errors: {errors}"
    return f"restarted at {restart} ms (full screen: {fullscreen}), ended by Escape again"


def test_lost_context_ends_show(page, base, out):
    open_page(page, base + "index.html")
    page.wait_for(panel_shown("question"), 30, "the start question")
    click(page, "window")
    page.wait_for("window.pellumPage.firstFrameMs !== null", 10, "the first frame")
    page.evaluate("document.getElementById('canvas').getContext('webgl')"
                  ".getExtension('WEBGL_lose_context').loseContext()")
    page.wait_for(panel_shown("failed"), 5, "the failure notice after the context was lost")
    assert not page.evaluate("Module.pellumAudio.playing"), "the music plays on"
    errors = console_errors(page)
    assert not errors, f"console errors: {errors}"
    return "the show stops and the page says it cannot run"


def test_bad_stepped_parameters_fail_cleanly(page, base, out):
    for query in ("frame=abc&fps=60", "frame=10&fps=0", "frame=-5&fps=60"):
        open_page(page, base + "index.html?" + query)
        page.wait_for(panel_shown("failed") + " || document.title.startsWith('done')", 10, query)
        assert not page.evaluate("document.title.startsWith('done')"), f"{query}: drew a frame"
        errors = console_errors(page)
        assert len(errors) == 1 and "pellum:" in errors[0], f"{query}: errors {errors}"
    return "each refused with one line"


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


def main():
    build, golden, out = sys.argv[1:4]
    os.makedirs(out, exist_ok=True)
    server = serve(build)
    base = f"http://127.0.0.1:{server.server_address[1]}/"
    profile = tempfile.mkdtemp(prefix="pellum-chromium-")
    process, page = start_chromium(profile)
    page.command("Runtime.enable")
    page.command("Log.enable")
    page.command("Page.enable")
    page.command("Emulation.setDeviceMetricsOverride", width=1024, height=768, deviceScaleFactor=1, mobile=False)
    tests = [
        (test_page_loads_without_console_errors, ()),
        (test_stepped_frames_match_golden, (golden,)),
        (test_click_starts_show_and_clock_advances, ()),
        (test_escape_ends_show, ()),
        (test_play_again_restarts_show, ()),
        (test_lost_context_ends_show, ()),
        (test_bad_stepped_parameters_fail_cleanly, ()),
        (test_browser_without_webgl_is_told, ()),
    ]
    passed = failed = 0
    try:
        for test, extra in tests:
            try:
                note = test(page, base, out, *extra)
                passed += 1
                print(f"PASS {test.__name__}: {note}", flush=True)
            except Exception as error:  # one failing case must not hide the others
                failed += 1
                print(f"FAIL {test.__name__}: {error}", flush=True)
    finally:
        page.close()
        process.terminate()
        process.wait(timeout=10)
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    print(f"web: {passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
