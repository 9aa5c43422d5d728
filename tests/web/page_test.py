"""The page as people use it, in both browsers, through the browsers' own input: typing a greeting
(spaces, the caret moved by the arrows and Home), the keyboard alone through each panel (Tab
order, focus ring, Enter, Escape for Back); every panel at six screen sizes (nothing sticks out
sideways, every control can be scrolled to, readable text, 44 px touch targets on phones, the
preview at 4:3) and read by axe-core (web/node_modules, injected by the test only); Share with
navigator.share stubbed, for the link and the video file; the line on screen in an aria-live
region. Each test opens fresh pages; web_test.py runs them."""
import base64
import contextlib
import json
import os
import time
import urllib.parse

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
AXE_SCRIPT = os.path.join(SOURCE, "web", "node_modules", "axe-core", "axe.min.js")

# Width, height, device pixel ratio, and whether it is a touch screen (a phone or a tablet).
SCREENS = [(320, 568, 2, True), (390, 844, 3, True), (844, 390, 3, True), (768, 1024, 2, True),
           (1280, 800, 1, False), (1920, 1080, 1, False)]
SHOT_SCREENS = {(390, 844), (1280, 800)}
MIN_TEXT_PX = 14
MIN_TARGET_PX = 44

# WebDriver's key values (Firefox) and DevTools' key, code and key code (Chromium).
KEYS = {"Tab": ("\ue004", "Tab", 9), "Enter": ("\ue006", "Enter", 13), "Escape": ("\ue00c", "Escape", 27),
        "ArrowLeft": ("\ue012", "ArrowLeft", 37), "ArrowRight": ("\ue014", "ArrowRight", 39),
        "Home": ("\ue011", "Home", 36)}
SHIFT = "\ue008"


def panel_shown(name):
    return f"document.getElementById('{name}').classList.contains('shown')"


def open_page(page, url):
    page.navigate("about:blank")
    page.navigate(url)


def click(page, element_id):
    """A mouse click at the element's middle, scrolled into view first as a person would."""
    box = page.evaluate(f"(function() {{ var e = document.getElementById('{element_id}');"
                        " e.scrollIntoView({block: 'nearest'}); var r = e.getBoundingClientRect();"
                        " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
    for kind in ("mousePressed", "mouseReleased"):
        page.command("Input.dispatchMouseEvent", type=kind, x=box[0], y=box[1], button="left", clickCount=1)


def key_actions(page, actions):
    page.send("input.performActions", context=page.context,
              actions=[{"type": "key", "id": "keyboard", "actions": actions}])
    page.send("input.releaseActions", context=page.context)


def press(page, name, shift=False):
    """One key of KEYS, pressed and released (with Shift held, if asked)."""
    value, code, key_code = KEYS[name]
    if page.browser == "firefox":
        steps = [{"type": "keyDown", "value": value}, {"type": "keyUp", "value": value}]
        if shift:
            steps = [{"type": "keyDown", "value": SHIFT}] + steps + [{"type": "keyUp", "value": SHIFT}]
        key_actions(page, steps)
        return
    extra = {"text": "\r"} if name == "Enter" else {}
    for kind in ("keyDown" if extra else "rawKeyDown", "keyUp"):
        page.command("Input.dispatchKeyEvent", type=kind, key=name, code=code, windowsVirtualKeyCode=key_code,
                     nativeVirtualKeyCode=key_code, modifiers=8 if shift else 0, **(extra if kind != "keyUp" else {}))


def type_text(page, text):
    """Each character as a key pressed and released."""
    if page.browser == "firefox":
        steps = []
        for char in text:
            steps += [{"type": "keyDown", "value": char}, {"type": "keyUp", "value": char}]
        key_actions(page, steps)
        return
    for char in text:
        code = "Space" if char == " " else ("Key" + char.upper() if char.isalpha() else "")
        key_code = 32 if char == " " else (ord(char.upper()) if char.isalpha() else 0)
        page.command("Input.dispatchKeyEvent", type="keyDown", key=char, code=code, text=char,
                     windowsVirtualKeyCode=key_code, nativeVirtualKeyCode=key_code)
        page.command("Input.dispatchKeyEvent", type="keyUp", key=char, code=code,
                     windowsVirtualKeyCode=key_code, nativeVirtualKeyCode=key_code)


def set_screen(page, width, height, ratio, touch):
    if page.browser == "firefox":
        page.send("browsingContext.setViewport", context=page.context, viewport={"width": width, "height": height},
                  devicePixelRatio=ratio)
        return
    page.command("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=ratio,
                 mobile=touch)
    page.command("Emulation.setTouchEmulationEnabled", enabled=touch, maxTouchPoints=5 if touch else 1)


def reset_screen(page):
    set_screen(page, 1024, 768, 1, False)


def evaluate_async(page, expression):
    if page.browser == "firefox":
        return page.run(expression, await_promise=True)
    result = page.command("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
    if "exceptionDetails" in result:
        raise RuntimeError(f"{expression[:80]}: {result['exceptionDetails']}")
    return result["result"].get("value")


def active_id(page):
    return page.evaluate("document.activeElement ? document.activeElement.id : ''")


def open_make(page, base, query=""):
    open_page(page, base + "index.html" + query)
    page.wait_for(panel_shown("question"), 30, "the start question")
    click(page, "make-open")
    page.wait_for(panel_shown("make"), 5, "the Make your own panel")


def link_of(base, text):
    return base + "index.html?greeting=" + base64.urlsafe_b64encode(text.encode()).decode().rstrip("=")


def test_typing_a_greeting(page, base, out):
    open_make(page, base)
    click(page, "make-text")
    assert active_id(page) == "make-text", f"a click on the text leaves {active_id(page)!r} focused"
    steps = []
    type_text(page, "Merry Christmas")
    steps.append(("typed 'Merry Christmas'", "Merry Christmas", 15))
    for _ in range(len("Christmas")):
        press(page, "ArrowLeft")
    type_text(page, "dear ")
    steps.append(("Left x9, 'dear '", "Merry dear Christmas", 11))
    press(page, "Home")
    type_text(page, "A ")
    steps.append(("Home, 'A '", "A Merry dear Christmas", 2))
    press(page, "ArrowRight")
    type_text(page, "!")
    steps.append(("Right, '!'", "A M!erry dear Christmas", 4))
    value, caret = page.evaluate("(function() { var t = document.getElementById('make-text');"
                                 " return [t.value, t.selectionStart]; })()")
    expected, expected_caret = steps[-1][1], steps[-1][2]
    assert (value, caret) == (expected, expected_caret), \
        f"after {', '.join(s[0] for s in steps)}: the text is {value!r} with the caret at {caret}, " \
        f"not {expected!r} at {expected_caret}"
    # The typed draft is what the panel checks and links.
    page.wait_for(f"document.getElementById('make-link').value == {json.dumps(link_of(base, expected))}", 10,
                  "the typed draft's link")
    return f"typed with spaces, Left, Home and Right: {value!r}, caret at {caret}; the link carries it"


# Each panel's controls in the order Tab visits them, from the one focused when it opens.
TAB_ORDERS = {
    "question": ["fullscreen", "window", "make-open"],
    "make": ["make-text", "make-slot", "make-link", "make-copy", "make-share", "make-back", "make-video"],
    "video": ["video-size", "video-fps", "video-save", "video-back", "video-share", "video-download"],
}


def tab_order(page, count):
    seen = [active_id(page)]
    for _ in range(count - 1):
        press(page, "Tab")
        seen.append(active_id(page))
    return seen


def focus_ring(page):
    """The focused control's outline, as drawn: style and width in CSS px."""
    return page.evaluate("(function() { var s = getComputedStyle(document.activeElement);"
                         " return [s.outlineStyle, parseFloat(s.outlineWidth) || 0]; })()")


def expect_tab_order(page, panel, notes):
    expected = [name for name in TAB_ORDERS[panel]
                if page.evaluate(f"(function() {{ var e = document.getElementById('{name}');"
                                 " return !e.disabled && e.getClientRects().length > 0; })()")]
    seen = tab_order(page, len(expected))
    assert seen == expected, f"{panel}: Tab visits {seen}, not {expected}"
    style, width = focus_ring(page)
    assert style != "none" and width >= 2, f"{panel}: the focused {seen[-1]} has no visible ring ({style} {width}px)"
    seen[-1] += f" (ring {style} {width:g}px)"
    notes.append(f"{panel}: {' '.join(seen)}")


@contextlib.contextmanager
def window_in_front(page):
    """Firefox's first tab never counts as in front when headless (document.hasFocus() is
    false, so :focus matches nothing and Enter presses no button); a tab it opens does. The
    test runs in such a tab, closed after."""
    if page.browser != "firefox":
        yield
        return
    first = page.context
    page.context = page.send("browsingContext.create", type="tab")["context"]
    try:
        yield
    finally:
        page.send("browsingContext.close", context=page.context)
        page.context = first


def test_keyboard_alone(page, base, out):
    with window_in_front(page):
        return keyboard_alone(page, base)


def keyboard_alone(page, base):
    notes = []
    open_page(page, base + "index.html")
    page.wait_for(panel_shown("question"), 30, "the start question")
    expect_tab_order(page, "question", notes)
    # Back to Make your own with Shift+Tab, then Enter presses it.
    for _ in range(len(TAB_ORDERS["question"])):
        if active_id(page) == "make-open":
            break
        press(page, "Tab", shift=True)
    press(page, "Enter")
    page.wait_for(panel_shown("make"), 5, "Make your own after Enter")
    page.wait_for("document.activeElement.id == 'make-text'", 5, "the text focused in Make your own")
    type_text(page, "Hi there")
    page.wait_for("!document.getElementById('make-video').disabled && document.getElementById('make-link').value", 10,
                  "the draft checked")
    expect_tab_order(page, "make", notes)
    press(page, "Enter")   # on Save as video
    page.wait_for(panel_shown("video"), 5, "Save as video after Enter")
    page.wait_for("document.activeElement.id == 'video-size'", 5, "the size focused in Save as video")
    expect_tab_order(page, "video", notes)
    press(page, "Escape")
    page.wait_for(panel_shown("make"), 5, "Escape going back to Make your own")
    press(page, "Escape")
    page.wait_for(panel_shown("question"), 5, "Escape going back to the question")
    assert page.evaluate("document.getElementById('make-text').value") == "Hi there", "the draft was lost"
    # Enter starts the show (Window), and at its end Play again.
    open_page(page, base + "index.html?start=96")
    page.wait_for(panel_shown("question") + " && document.activeElement.id == 'fullscreen'", 30, "the question focused")
    press(page, "Tab")
    press(page, "Enter")
    page.wait_for(panel_shown("end"), 30, "the end after Enter on Window")
    page.wait_for("document.activeElement.id == 'again'", 5, "Play again focused at the end")
    end_order = tab_order(page, 2)
    assert end_order == ["again", "end-video"], f"end: Tab visits {end_order}"
    press(page, "Tab", shift=True)
    press(page, "Enter")
    page.wait_for(panel_shown("question"), 5, "the question after Enter on Play again")
    notes.append("end: " + " ".join(end_order))
    return "; ".join(notes) + "; Enter opened Make your own and Save as video, started the show and played again; " \
        "Escape went back twice"


# Each panel's controls and texts, where they lie after being scrolled into view: off the screen
# sideways, out of reach (not scrolled onto the screen by a scroller a person can scroll, or
# covered there), text under MIN_TEXT_PX, touch targets under MIN_TARGET_PX, the preview's shape.
MEASURE_PANEL = """(function(id, touch, minText, minTarget) {
    var panel = document.getElementById(id), width = innerWidth, height = innerHeight;
    var found = {sideways: [], unreachable: [], smallText: [], smallTarget: [], preview: null};
    function name(e) { return e.id || e.tagName.toLowerCase() + ':' + (e.textContent || '').trim().slice(0, 20); }
    function userScrolls(e) {
        if (e === document.scrollingElement || e === document.body)
            return getComputedStyle(document.documentElement).overflowY !== 'hidden' &&
                   getComputedStyle(document.body).overflowY !== 'hidden';
        return /auto|scroll/.test(getComputedStyle(e).overflowY + getComputedStyle(e).overflowX);
    }
    function scrollers(e) {
        var list = [];
        for (var a = e.parentElement; a; a = a.parentElement) list.push(a);
        list.push(document.scrollingElement);
        return list;
    }
    var items = panel.querySelectorAll('button, select, textarea, input, a, iframe, progress, p, label');
    items.forEach(function(e) {
        // Visually hidden text for screen readers is no control on the screen.
        if (!e.getClientRects().length || getComputedStyle(e).visibility === 'hidden' || e.closest('.reader-only')) return;
        if (e.tagName === 'P' && !e.textContent.trim()) return;
        var list = scrollers(e);
        list.forEach(function(a) { a.scrollTop = 0; a.scrollLeft = 0; });
        e.scrollIntoView({block: 'nearest', inline: 'nearest'});
        var byHand = list.every(function(a) { return (!a.scrollTop && !a.scrollLeft) || userScrolls(a); });
        var r = e.getBoundingClientRect();
        if (r.left < -0.5 || r.right > width + 0.5) found.sideways.push(name(e));
        // Scrolled by whole pixels, an edge may stand a fraction of a pixel past the screen's.
        var onScreen = r.top >= -1 && r.bottom <= height + 1;
        var x = Math.min(Math.max(r.left + r.width / 2, 0), width - 1), y = r.top + Math.min(r.height, height) / 2;
        var hit = document.elementFromPoint(x, y);
        if (!byHand || !onScreen || !(hit && (e === hit || e.contains(hit) || hit.contains(e) && hit.tagName === 'LABEL')))
            found.unreachable.push(name(e));
        if (parseFloat(getComputedStyle(e).fontSize) < minText && e.tagName !== 'IFRAME' && e.tagName !== 'PROGRESS')
            found.smallText.push(name(e));
        if (touch && /^(BUTTON|SELECT|INPUT|TEXTAREA)$/.test(e.tagName) && (r.width < minTarget || r.height < minTarget))
            found.smallTarget.push(name(e) + ' ' + Math.round(r.width) + 'x' + Math.round(r.height));
        list.forEach(function(a) { a.scrollTop = 0; a.scrollLeft = 0; });
    });
    var frame = document.getElementById('make-frame');
    if (id === 'make') {
        // The frame's inside (its border aside) against the picture scaled into it.
        var f = frame.getBoundingClientRect(), p = document.getElementById('make-preview').getBoundingClientRect();
        var inside = {width: frame.clientWidth, height: frame.clientHeight};
        found.preview = [inside.width, inside.height];
        if (Math.abs(inside.width * 3 - inside.height * 4) > 3 || inside.width < 100) found.preview.push('not 4:3');
        if (Math.abs(p.width - inside.width) > 1.5 || Math.abs(p.height - inside.height) > 1.5)
            found.preview.push('picture ' + Math.round(p.width) + 'x' + Math.round(p.height));
        if (f.left < -0.5 || f.right > width + 0.5) found.preview.push('wider than the screen');
    }
    return found;
})"""


def panel_faults(found):
    faults = []
    for kind in ("sideways", "unreachable", "smallText", "smallTarget"):
        if found[kind]:
            faults.append(f"{kind}: {', '.join(found[kind])}")
    if found["preview"] and len(found["preview"]) > 2:
        faults.append("preview " + ", ".join(map(str, found["preview"])))
    return faults


def axe_violations(page):
    """axe-core's violations on the page as shown: each rule with the elements it names."""
    if not page.evaluate("typeof window.axe === 'object'"):
        with open(AXE_SCRIPT) as f:
            source = f.read()
        if page.browser == "firefox":
            page.send("script.evaluate", expression=source, target={"context": page.context}, awaitPromise=False,
                      resultOwnership="none")
        else:
            page.command("Runtime.evaluate", expression=source)
        assert page.evaluate("typeof window.axe === 'object'"), "axe-core did not load"
    found = evaluate_async(page, "axe.run(document, {resultTypes: ['violations']}).then(function(r) {"
                                 " return r.violations.map(function(v) { return {id: v.id, impact: v.impact,"
                                 " nodes: v.nodes.map(function(n) { return n.target.join(' '); })}; }); })")
    return found


def measure_panel(page, panel, out, table, axe):
    for width, height, ratio, touch in SCREENS:
        set_screen(page, width, height, ratio, touch)
        page.wait_for(f"innerWidth == {width} && innerHeight == {height}", 5, f"the {width} x {height} screen")
        # The preview's scale follows a resize a frame or more later (later still on a busy
        # machine): given a few seconds to settle, then measured whatever it did.
        try:
            page.wait_for(PREVIEW_SETTLED, 5, "the preview scaled to its frame")
        except Exception:
            pass
        found = page.evaluate(f"{MEASURE_PANEL}({json.dumps(panel)}, {json.dumps(touch)}, {MIN_TEXT_PX}, {MIN_TARGET_PX})")
        table[f"{panel} {width}x{height}"] = found
        if (width, height) in SHOT_SCREENS:
            shot = page.command("Page.captureScreenshot", format="png")
            with open(os.path.join(out, f"panel_{panel}_{width}x{height}.png"), "wb") as f:
                f.write(base64.b64decode(shot["data"]))
        if (width, height) == (1280, 800):
            axe[panel] = axe_violations(page)


# True once the preview's picture is as wide as the inside of its frame, or when none is shown.
PREVIEW_SETTLED = """(function() {
    var frame = document.getElementById('make-frame'), picture = document.getElementById('make-preview');
    if (!frame || !picture || !frame.offsetParent) return true;
    return Math.abs(picture.getBoundingClientRect().width - frame.clientWidth) <= 1;
})()"""


def test_every_panel_fits_every_screen(page, base, out):
    """Each panel reached as a person reaches it, then measured at each screen size and read by axe."""
    return panels_fit(page, base, out, "")


# The same in a right-to-left language.
def test_every_panel_fits_right_to_left(page, base, out):
    return panels_fit(page, base, out, "ar")


# And in the language of the longest words the page says.
def test_every_panel_fits_longest_words(page, base, out):
    return panels_fit(page, base, out, "pt")


def panels_fit(page, base, out, lang):
    table, axe = {}, {}
    # The page's language, in every link below; "" for the viewer's own.
    query = f"?lang={lang}" if lang else ""
    also = f"&lang={lang}" if lang else ""
    shots = os.path.join(out, "panels" + (f"_{lang}" if lang else ""))
    os.makedirs(shots, exist_ok=True)
    try:
        open_make(page, base, query)
        click(page, "make-text")
        type_text(page, "Merry Christmas")
        page.wait_for("document.getElementById('make-link').value", 10, "the draft's link")
        # Back once the preview has drawn: in Firefox the preview's start shares the page's
        # thread and, on a busy machine, held the click's answer past the wait below.
        page.wait_for("document.getElementById('make-preview').contentDocument.title == 'done 5740'", 120, "the preview")
        click(page, "make-back")
        page.wait_for(panel_shown("question"), 5, "the question again")
        measure_panel(page, "question", shots, table, axe)
        reset_screen(page)
        click(page, "make-open")
        page.wait_for(panel_shown("make"), 5, "Make your own")
        page.wait_for("document.getElementById('make-preview').contentDocument.title == 'done 5740'", 120, "the preview")
        measure_panel(page, "make", shots, table, axe)
        reset_screen(page)
        page.wait_for("!document.getElementById('make-video').disabled", 10, "Save as video offered")
        click(page, "make-video")
        page.wait_for(panel_shown("video"), 5, "Save as video")
        measure_panel(page, "video", shots, table, axe)
        reset_screen(page)
        open_page(page, base + "index.html?start=96" + also)
        page.wait_for(panel_shown("question"), 30, "the start question")
        click(page, "window")
        page.wait_for(panel_shown("end"), 30, "the end")
        measure_panel(page, "end", shots, table, axe)
        reset_screen(page)
        open_page(page, base + "index.html?greeting=" + urllib.parse.quote("Tm9<br>") + also)
        page.wait_for(panel_shown("refused"), 30, "the refusal")
        measure_panel(page, "refused", shots, table, axe)
        reset_screen(page)
        open_page(page, base + "index.html?start=abc" + also)
        page.wait_for(panel_shown("failed"), 30, "the failure")
        measure_panel(page, "failed", shots, table, axe)
    finally:
        reset_screen(page)
        with open(os.path.join(out, "page_fit" + (f"_{lang}" if lang else "") + ".json"), "w") as f:
            json.dump({"fit": table, "axe": axe}, f, indent=1)
    faults = [f"{where}: {'; '.join(panel_faults(found))}" for where, found in table.items() if panel_faults(found)]
    violations = [f"{panel}: {v['id']} ({', '.join(v['nodes'])})" for panel, found in axe.items() for v in found]
    assert not faults and not violations, " | ".join(faults + ["axe " + v for v in violations])
    return (f"{lang or 'the viewer' + chr(39) + 's language'}: {len(axe)} panels x {len(SCREENS)} screens: nothing sideways or out of reach, text >= {MIN_TEXT_PX} px, "
            f"targets >= {MIN_TARGET_PX} px on touch screens, the preview 4:3 "
            f"({', '.join(str(table['make %dx%d' % s[:2]]['preview']) for s in SCREENS)}); axe-core: no violation")


# navigator.share and canShare as a phone's browser has them, keeping what they are handed; a
# share the person cancels rejects with AbortError.
FAKE_SHARE = """(function() {
    var log = window.shareLog = {shared: [], cancel: false};
    Navigator.prototype.share = function(data) {
        log.shared.push({url: data.url || null, files: (data.files || []).map(function(f) {
            return {name: f.name, size: f.size, type: f.type}; })});
        return log.cancel ? Promise.reject(new DOMException('Share canceled', 'AbortError')) : Promise.resolve();
    };
    Navigator.prototype.canShare = function(data) {
        return !!data && (!data.files || data.files.every(function(f) { return f instanceof File; }));
    };
})();"""


def test_share_hands_over_link_and_file(page, base, out):
    script = page.command("Page.addScriptToEvaluateOnNewDocument", source=FAKE_SHARE)["identifier"]
    try:
        open_make(page, base)
        click(page, "make-text")
        type_text(page, "Merry Christmas")
        expected = link_of(base, "Merry Christmas")
        page.wait_for(f"document.getElementById('make-link').value == {json.dumps(expected)}", 10, "the draft's link")
        click(page, "make-share")
        shared = page.wait_for("window.shareLog.shared.length && window.shareLog.shared", 5, "the share")
        assert [s["url"] for s in shared] == [expected], f"Share handed over {shared}, not {expected}"
        page.evaluate("window.shareLog.cancel = true")
        click(page, "make-share")
        page.wait_for("window.shareLog.shared.length == 2", 5, "the cancelled share")
        time.sleep(0.2)
        verdict = page.evaluate("document.getElementById('make-verdict').textContent")
        assert verdict == "", f"a cancelled share says {verdict!r}"
        # After a video, the file itself.
        open_page(page, base + "index.html?video&start=40&frames=10")
        title = page.wait_for("/^(saved |failed|cancelled)/.test(document.title) && document.title", 120, "the video")
        assert title.startswith("saved "), f"the video: {title}"
        video = page.evaluate("window.pellumPage.video")
        click(page, "video-share")
        shared = page.wait_for("window.shareLog.shared.length && window.shareLog.shared", 5, "the file's share")
        files = shared[0]["files"]
        assert len(files) == 1 and files[0]["name"] == video["name"] and files[0]["size"] == video["bytes"], \
            f"Share handed over {files}, not {video['name']} of {video['bytes']} bytes"
    finally:
        page.command("Page.removeScriptToEvaluateOnNewDocument", identifier=script)
    # Without Web Share there is no Share button, and Copy link stays.
    open_make(page, base)
    assert page.evaluate("!('share' in navigator) == document.getElementById('make-share').hidden"), \
        "the Share button does not follow navigator.share"
    return (f"the link ({len(expected)} characters), a cancel that is no error, and {files[0]['name']} "
            f"({files[0]['size']} bytes, {files[0]['type']})")


# From 14 s the first line is on screen; 5 s on (Right), the second.
CAPTION_LINES = ["This is not what our christmas is about", "Our christmas is about hot weather"]
GREETING_CAPTION = ("Merry Christmas\n\nHello from\nall of us\n\nSee you", "Hello from all of us")
WATCH_CAPTION = """(function() {
    var caption = document.getElementById('caption'), seen = window.captionSeen = [];
    new MutationObserver(function() { seen.push(caption.textContent); })
        .observe(caption, {childList: true, characterData: true, subtree: true});
})()"""


def test_line_on_screen_is_read(page, base, out):
    open_page(page, base + "index.html?start=14")
    page.wait_for(panel_shown("question"), 30, "the start question")
    live, name = page.evaluate("(function() { var c = document.getElementById('caption');"
                               " return [c && c.getAttribute('aria-live'),"
                               " document.getElementById('canvas').getAttribute('aria-label')]; })()")
    assert live == "polite" and name, f"aria-live {live!r}, the canvas named {name!r}"
    page.evaluate(WATCH_CAPTION)
    click(page, "window")
    page.wait_for(f"document.getElementById('caption').textContent == {json.dumps(CAPTION_LINES[0])}", 20,
                  "the first line read")
    press(page, "ArrowRight")
    page.wait_for(f"document.getElementById('caption').textContent == {json.dumps(CAPTION_LINES[1])}", 20,
                  "the second line read after Right")
    time.sleep(0.5)
    seen = [text for text in page.evaluate("window.captionSeen") if text]
    assert seen == CAPTION_LINES, f"the region read {seen}, not each line once"
    # A greeting's own lines, their breaks read as spaces.
    open_page(page, link_of(base, GREETING_CAPTION[0]) + "&start=14")
    page.wait_for(panel_shown("question"), 30, "the greeting's start question")
    click(page, "window")
    page.wait_for(f"document.getElementById('caption').textContent == {json.dumps(GREETING_CAPTION[1])}", 20,
                  "the greeting's line read")
    notes = f"the canvas is named {name!r}; read once each: {seen}; a greeting's: {GREETING_CAPTION[1]!r}"
    # Chromium can ask for reduced motion: the notice then fades without a transition.
    if page.browser == "chromium":
        page.command("Emulation.setEmulatedMedia", features=[{"name": "prefers-reduced-motion", "value": "reduce"}])
        try:
            reduced = page.evaluate("getComputedStyle(document.getElementById('notice')).transitionDuration")
        finally:
            page.command("Emulation.setEmulatedMedia", features=[])
        assert reduced == "0s", f"with reduced motion the notice still fades over {reduced}"
        notes += "; no transition with prefers-reduced-motion"
    return notes


PAGE_TESTS = [test_typing_a_greeting, test_keyboard_alone, test_every_panel_fits_every_screen,
              test_every_panel_fits_right_to_left, test_every_panel_fits_longest_words,
              test_share_hands_over_link_and_file, test_line_on_screen_is_read]
