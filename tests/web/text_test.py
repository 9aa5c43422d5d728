"""Greetings in other scripts and with emoji in the page, drawn by the browser's Canvas 2D text,
against the desktop's stills of the same greeting (drawn by Pango): one slot a script, each
still compared with the still of a greeting whose slots are empty, so that only the line's ink
differs. Where the page draws with the desktop's own face (the handwriting face's Cyrillic and
Greek companions, served as webfonts), the ink's bounding box is within 8 px of the desktop's;
elsewhere the line stays within its slot, starts at its pen, and right to left ends at the
mirrored pen. Emoji are in colour. A line too long in Japanese is refused, and the webfonts are
fetched only for a greeting that needs them. Pixel identity is not expected: the rasterisers
differ. Used by web_test.py, which passes its helpers in."""
import os
import re
import subprocess
import tempfile

# Slot k (1-9) of the greeting and its pen (text units) as the text sequence places it; the
# title is the same Latin line in the greeting and in its empty reference.
TITLE = "Pellum"
SLOTS = [
    # script, text, pen x, right to left, same face as the desktop, in colour
    ("Cyrillic", "С Рождеством Христовым!", 90, False, True, False),
    ("Greek", "Καλά Χριστούγεννα", 120, False, True, False),
    ("Arabic", "عيد ميلاد مجيد", 100, True, False, False),
    ("Hebrew", "חג מולד שמח", 40, True, False, False),
    ("Devanagari", "क्रिसमस की शुभकामनाएँ", 150, False, False, False),
    ("Thai", "สุขสันต์วันคริสต์มาส", 120, False, False, False),
    ("Chinese", "圣诞快乐", 40, False, False, False),
    ("Japanese and Korean", "メリークリスマス\n메리 크리스마스", 40, False, False, False),
    ("emoji: a family, a skin tone, flags, a keycap",
     "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466 \U0001F44D\U0001F3FD \U0001F1FA\U0001F1E6 "
     "\U0001F1EC\U0001F1F7 1\uFE0F\u20E3", 40, False, False, True),
]
SAME_FACE_PX = 8     # the ink box's edges against the desktop's, same face
PEN_PX = 16          # where a line starts (or ends, right to left) against its pen, any face
INK_STEP = 40        # a channel off the empty still by more than this is ink
EMPTY = TITLE + "\n"


def greeting_text():
    return TITLE + "\n\n" + "\n\n".join(text for _, text, *_ in SLOTS) + "\n"


def pixels(path):
    """The PNG's 1024 x 768 RGB bytes."""
    raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
    assert len(raw) == 1024 * 768 * 3, f"{path}: {len(raw)} bytes, not 1024 x 768 RGB"
    return raw


def ink(still, empty):
    """The ink's box (x0, y0, x1, y1, inclusive), its pixel count and how many are coloured."""
    a, b = pixels(still), pixels(empty)
    x0 = y0 = 10 ** 6
    x1 = y1 = -1
    count = coloured = 0
    for i in range(0, len(a), 3):
        if max(abs(a[i] - b[i]), abs(a[i + 1] - b[i + 1]), abs(a[i + 2] - b[i + 2])) <= INK_STEP:
            continue
        y, x = divmod(i // 3, 1024)
        count += 1
        x0, y0, x1, y1 = min(x0, x), min(y0, y), max(x1, x), max(y1, y)
        # The text is white and the sheet warm: a coloured pixel of the line is far from both.
        r, g, b_ = a[i], a[i + 1], a[i + 2]
        if b_ > r + 40 or g > r + 40:
            coloured += 1
    return (x0, y0, x1, y1), count, coloured


def desktop_stills(program, folder, greeting_path, frames):
    command = [program, "--capture", folder, "--fps", "60", "--frames", str(max(frames) + 1),
               "--stills", ",".join(map(str, frames)), "--stills-only", "--greeting", greeting_path]
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    done = subprocess.run(command, capture_output=True, text=True, env=dict(env, LIBGL_ALWAYS_SOFTWARE="1"))
    assert done.returncode == 0, f"{' '.join(command)}: {done.stderr}"
    return {frame: os.path.join(folder, f"frame_{frame:06d}.png") for frame in frames}


def test_scripts_match_desktop(page, base, out, stepped_still, compare_frames):
    """The table, slot by slot, in the page and on the desktop."""
    program = os.path.join(os.path.dirname(compare_frames), "pellum")
    frames = [600 * k for k in range(1, len(SLOTS) + 1)]   # slot k at 10 k s: its line alone, opaque
    notes = []
    with tempfile.TemporaryDirectory(prefix="pellum-text-") as scratch:
        files = {}
        for name, text in (("greeting", greeting_text()), ("empty", EMPTY)):
            files[name] = os.path.join(scratch, name + ".txt")
            with open(files[name], "w", encoding="utf-8") as f:
                f.write(text)
        desktop = {name: desktop_stills(program, os.path.join(scratch, name), files[name], frames)
                   for name in files}
        failures = []
        for (script, text, pen, rtl, same_face, colour), frame in zip(SLOTS, frames):
            mine = os.path.join(out, f"text_{frame:06d}.png")
            empty = os.path.join(scratch, f"empty_{frame:06d}.png")
            stepped_still(page, base, frame, mine, greeting_text())
            stepped_still(page, base, frame, empty, EMPTY)
            box, count, coloured = ink(mine, empty)
            theirs, their_count, _ = ink(desktop["greeting"][frame], desktop["empty"][frame])
            problems = []
            if count < 300:
                problems.append(f"only {count} px of ink")
            # Within the slot: between the margins, and no higher or lower than its lines reach.
            lines = text.count("\n") + 1
            if box[0] < 24 or box[2] > 1000 or box[1] < theirs[1] - 40 or box[3] > theirs[3] + 40:
                problems.append(f"ink {box} leaves the slot (the desktop's {theirs})")
            if rtl and abs(box[2] - (1024 - 2 * pen)) > PEN_PX:
                problems.append(f"right to left ends at {box[2]}, not at the mirrored pen {1024 - 2 * pen}")
            if not rtl and lines == 1 and abs(box[0] - 2 * pen) > PEN_PX:
                problems.append(f"starts at {box[0]}, not at the pen {2 * pen}")
            if same_face and max(abs(m - t) for m, t in zip(box, theirs)) > SAME_FACE_PX:
                problems.append(f"ink box {box} more than {SAME_FACE_PX} px off the desktop's {theirs}")
            if colour and coloured < 200:
                problems.append(f"only {coloured} coloured px")
            if not colour and coloured > 0.02 * count:
                problems.append(f"{coloured} coloured px in white letters")
            notes.append(f"{script}: {box} against {theirs}")
            if problems:
                failures.append(f"{script}: " + ", ".join(problems))
        assert not failures, "; ".join(failures)
    return "; ".join(notes)


def test_long_japanese_line_refused(page, base, out, open_page, panel_shown, link_greeting):
    """A line too long to read even when shrunk, in Japanese, as the desktop refuses it."""
    open_page(page, base + "index.html?greeting=" + link_greeting("Title\n\n" + "メリークリスマス" * 8))
    page.wait_for(panel_shown("refused"), 30, "the refusal of a long Japanese line")
    shown = page.evaluate("document.getElementById('refusal').textContent")
    assert re.fullmatch(r"line 3: too long to read on screen \(\d+ units wide, at most 976\)", shown), shown
    return shown


def test_webfonts_only_when_needed(page, base, out, open_page, stepped_still):
    """The default show fetches no webfont; a greeting in Cyrillic fetches them."""
    # Faces the page has fetched: the module's own webfonts that have loaded.
    fetched = ("Array.from(document.fonts).filter(function(f) {"
               " return f.family.indexOf('Pellum') >= 0 && f.status == 'loaded'; }).length")
    with tempfile.TemporaryDirectory(prefix="pellum-fonts-") as scratch:
        stepped_still(page, base, 600, os.path.join(scratch, "own.png"))
        own = page.evaluate(fetched)
        stepped_still(page, base, 600, os.path.join(scratch, "cyrillic.png"), "С Рождеством!\n")
        cyrillic = page.evaluate(fetched)
    assert own == 0, f"the show's own texts fetched {own} webfonts"
    assert cyrillic >= 1, "a Cyrillic greeting fetched no webfont"
    return f"webfonts fetched: {own} for the show's own texts, {cyrillic} for a Cyrillic greeting"


# The page's words: three languages, one right to left, each chosen by the link; a refusal is
# said in the language while the tab's title keeps the module's English line.
LANGUAGES = [
    # lang, direction, the start question, the full-screen button, the refusal of a control character
    ("de", "ltr", "Vollbild?", "Vollbild", "Zeile 3: Die Schrift hat kein Zeichen U+0007"),
    ("ja", "ltr", "全画面にしますか？", "全画面", "3 行目: フォントに文字 U+0007 がありません"),
    ("ar", "rtl", "ملء الشاشة؟", "ملء الشاشة", "السطر 3: الخط لا يحوي الحرف U+0007"),
]


def test_page_words_in_three_languages(page, base, out, open_page, panel_shown, link_greeting):
    notes = []
    control = link_greeting("Merry Christmas\n\nΚαλά\u0007 Χριστούγεννα")
    for lang, direction, question, button, refusal in LANGUAGES:
        open_page(page, base + f"index.html?lang={lang}")
        page.wait_for(panel_shown("question"), 30, f"the start question in {lang}")
        shown = page.evaluate("[document.documentElement.lang, document.documentElement.dir,"
                              " document.querySelector('#question .title').textContent,"
                              " document.getElementById('fullscreen').textContent,"
                              " getComputedStyle(document.getElementById('question')).direction]")
        assert shown == [lang, direction, question, button, direction], f"{lang}: {shown}"
        # Right to left, the buttons stand mirrored: the first one is on the right.
        order = page.evaluate("document.getElementById('fullscreen').getBoundingClientRect().left >"
                              " document.getElementById('window').getBoundingClientRect().left")
        assert order == (direction == "rtl"), f"{lang}: the buttons are not laid out {direction}"
        open_page(page, base + f"index.html?lang={lang}&greeting={control}")
        page.wait_for(panel_shown("refused"), 30, f"a refusal in {lang}")
        said = page.evaluate("[document.getElementById('refusal').textContent, document.title]")
        assert said == [refusal, "failed: line 3: the font has no character U+0007"], f"{lang}: {said}"
        notes.append(f"{lang} ({direction}): {question} / {refusal}")
    return "; ".join(notes)
