"""The large face's atlas in the page, which its module does not carry: the live show asks for it
only once a large picture needs it (never at the show's own size); resized to a large picture, it
draws large text with the small face until the atlas is here, and with the large face after, as the desktop draws the same moment at the same size; a video above
the show's own size waits for it. A server of its own holds the atlas's answer until the test
lets it go, or refuses it. Used by web_test.py, which passes its helpers in."""
import base64
import importlib
import os
import tempfile
import threading
import time

ATLAS = "data/font_large.webp"
# A canvas whose picture (1280 x 960) draws text above the show's own scale: the large face's.
SCREEN = (1280, 1024)
# 41 s: the show's fourth text is on screen, opaque.
TEXT_AT_S = 41
# Pixels that tell the two faces apart: the text's strokes, drawn from 4 times finer coverage.
MIN_FACE_CHANGE = 500


def atlas_server(build, refuse=False):
    """scripts/web-serve.py's handler, the atlas's answer held until server.release() (or, with
    refuse, a 404); server.asked_at: when the page asked for it (time.monotonic), else None."""
    import web_test   # noqa: F401  (puts scripts/ on the path)
    web_serve = importlib.import_module("web-serve")
    released = threading.Event()

    class Holding(web_serve.Handler):
        def send_head(self):
            if self.path.lstrip("/").startswith(ATLAS):
                server.asked_at = server.asked_at or time.monotonic()
                if refuse:
                    self.send_error(404)
                    return None
                released.wait(120)
            return super().send_head()

    server = web_serve.serve(build, handler=Holding)
    server.asked_at = None
    server.release = released.set
    return server


def canvas_shot(page, path):
    width, height = SCREEN
    shot = page.command("Page.captureScreenshot", format="png",
                        clip={"x": 0, "y": 0, "width": width, "height": height, "scale": 1})
    with open(path, "wb") as f:
        f.write(base64.b64decode(shot["data"]))


def wait_asked(server):
    deadline = time.monotonic() + 10
    while server.asked_at is None and time.monotonic() < deadline:
        time.sleep(0.05)
    assert server.asked_at is not None, "the page did not ask the server for the atlas"


def warnings(page):
    page.evaluate("0")   # takes in the events that arrived since the last command
    return [" ".join(str(a.get("value", a.get("description", ""))) for a in e["params"].get("args", []))
            for e in page.events if e["method"] == "Runtime.consoleAPICalled" and e["params"].get("type") == "warning"]


def wait_frames(page, count, what):
    frames = page.evaluate("window.pellumPage.frameMs.length")
    page.wait_for(f"window.pellumPage.frameMs.length >= {frames} + {count}", 60, what)


def test_live_large_face_arrives_behind_the_show(page, base, out, build, compare_frames):
    import page_test
    import web_test
    open_page, start_show, press_key, paused_seconds = (web_test.open_page, web_test.start_show, web_test.press_key,
                                                        web_test.paused_seconds)
    differing_pixels, desktop_stills, set_screen = web_test.differing_pixels, web_test.desktop_stills, page_test.set_screen
    server = atlas_server(build)
    try:
        set_screen(page, 1024, 768, 1, False)
        served = f"http://127.0.0.1:{server.server_address[1]}/"
        open_page(page, served + f"index.html?start={TEXT_AT_S}")
        page.wait_for("window.pellumPage && window.pellumPage.ready", 60, "the show ready")
        assert server.asked_at is None, "the atlas was asked for before the show had started"
        start_show(page, "window")
        wait_frames(page, 10, "frames at the show's own size")
        assert not page.evaluate("!!Module.pellumLargeFace") and server.asked_at is None, \
            "the atlas was asked for at the show's own size"
        # A resize to a large picture asks for it; the server holds it back.
        set_screen(page, *SCREEN, 1, False)
        page.wait_for("!!Module.pellumLargeFace", 10, "the atlas asked for by the large picture")
        wait_asked(server)
        wait_frames(page, 3, "frames at the large size")
        press_key(page, " ", "Space", 32)
        paused_seconds(page, "Space")
        held_ms = page.evaluate("Module.pellumAudio.lastMs")
        wait_frames(page, 3, "frames while paused, the atlas held")
        assert page.evaluate("Module.pellumLargeFace.state") == "fetching", page.evaluate("Module.pellumLargeFace.state")
        small = os.path.join(out, "large_face_before.png")
        canvas_shot(page, small)
        server.release()
        page.wait_for("Module.pellumLargeFace.state == 'uploaded'", 30, "the atlas uploaded")
        face = page.evaluate("(function() { var f = Module.pellumLargeFace;"
                             " return {arrived: f.arrivedMs, decoded: f.decodedMs, upload: f.uploadMs}; })()")
        wait_frames(page, 3, "frames while paused, the atlas here")
        large = os.path.join(out, "large_face_after.png")
        canvas_shot(page, large)
        assert page.evaluate("Module.pellumAudio.lastMs") == held_ms, "the position moved while paused"
    finally:
        server.release()
        server.shutdown()
        set_screen(page, 1024, 768, 1, False)
    changed = differing_pixels(compare_frames, small, large)
    with tempfile.TemporaryDirectory(prefix="pellum-large-") as folder:
        desktop, = desktop_stills(compare_frames, held_ms / 1000, 60, [0], folder, size=f"{SCREEN[0]}x{SCREEN[1]}")
        after = differing_pixels(compare_frames, desktop, large)
        before = differing_pixels(compare_frames, desktop, small)
    assert changed >= MIN_FACE_CHANGE, f"the atlas's arrival changed only {changed} px of the held frame"
    assert after < before, f"with the atlas {after} px differ from the desktop's still, without it {before}"
    assert after <= 2000, f"{after} px differ from the desktop's still at {held_ms} ms"
    return (f"not asked at 1024 x 768, asked once resized; held at {held_ms} ms: {changed} px changed when the "
            f"atlas came (its answer {face['arrived']:.0f} ms after it was asked, held by the server; decoded in "
            f"{face['decoded']:.0f} ms, uploaded in {face['upload']:.1f} ms); against the desktop's still {before} px "
            f"before, {after} after")


def test_large_face_refused_keeps_small_face(page, base, out, build, compare_frames):
    """The atlas cannot be had: one warning, and the show goes on with the small face."""
    import page_test
    import web_test
    server = atlas_server(build, refuse=True)
    try:
        page_test.set_screen(page, *SCREEN, 1, False)
        web_test.open_page(page, f"http://127.0.0.1:{server.server_address[1]}/index.html?start={TEXT_AT_S}")
        web_test.start_show(page, "window")
        page.wait_for("Module.pellumLargeFace && Module.pellumLargeFace.state == 'failed'", 30, "the atlas refused")
        wait_frames(page, 10, "frames after the refusal")
        wait_asked(server)
        said = [w for w in warnings(page) if ATLAS in w]
        # The browser's own line for the refused request is not the page's.
        errors = [e for e in web_test.console_errors(page) if not e.startswith("Failed to load resource")]
        state = page.evaluate("Module.pellumLargeFace.state")
        web_test.press_escape(page)
        page.wait_for(web_test.panel_shown("end"), 10, "the end after Escape")
    finally:
        server.shutdown()
        page_test.set_screen(page, 1024, 768, 1, False)
    assert len(said) == 1, f"warnings about the atlas: {said}"
    assert not errors, f"console errors: {errors}"
    assert state == "failed", state
    return f"'{said[0]}'; frames went on"


# One frame of a video above the show's own size, at the fourth text.
VIDEO_SIZE = (1440, 1080)
VIDEO_FPS = 30


def test_large_video_waits_for_the_atlas(page, base, out, build, compare_frames):
    """A video at 1440 x 1080 is not begun before the atlas is here, even when its answer comes late,
    and its frame matches the desktop's still of that size better than one drawn without it."""
    import web_test
    size = f"{VIDEO_SIZE[0]}x{VIDEO_SIZE[1]}"
    query = f"start={TEXT_AT_S}&frames=1&fps={VIDEO_FPS}&size={size}"
    scores = {}
    with tempfile.TemporaryDirectory(prefix="pellum-large-video-") as folder:
        still, = web_test.desktop_stills(compare_frames, TEXT_AT_S, VIDEO_FPS, [0], folder, size=size)
        for refuse in (False, True):
            server = atlas_server(build, refuse=refuse)
            if not refuse:
                # The answer comes late: the video must wait for it all the same.
                threading.Timer(2.0, server.release).start()
            try:
                served = f"http://127.0.0.1:{server.server_address[1]}/"
                web_test.clear_downloads(page)
                web_test.open_page(page, served + "index.html?video&" + query)
                title = page.wait_for(web_test.VIDEO_DONE, 300, f"the video of {query}")
                assert title.startswith("saved "), f"{query}: title '{title}'"
                figures = page.evaluate("window.pellumPage.video")
                state = page.evaluate("Module.pellumLargeFace.state")
                path = web_test.downloaded(page, figures["name"], figures["bytes"])
            finally:
                server.release()
                server.shutdown()
            assert state == ("failed" if refuse else "uploaded"), f"refused {refuse}: the atlas {state}"
            scores[refuse] = web_test.video_psnr(path, 0, still)
    assert scores[False] >= web_test.VIDEO_MIN_PSNR, f"{size}: {scores[False]:.2f} dB against the desktop's still"
    assert scores[False] > scores[True], \
        f"with the atlas {scores[False]:.2f} dB against the desktop's still, without it {scores[True]:.2f} dB"
    return f"{size}: {scores[False]:.2f} dB against the desktop's still with the atlas, {scores[True]:.2f} dB without"
