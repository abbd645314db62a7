#!/usr/bin/env python3
"""The web page in headless Chromium, played as a person would.

    test_page.py CASE PAGE_DIR OUT_DIR

CASE is one of the names in CASES. Exits 0 when it passed, 77 (skipped) when the web build or
the browser is missing, 1 when it failed. Screenshots go to OUT_DIR."""
import functools
import gzip
import http.server
import os
import re
import shutil
import sys
import tempfile
import threading
import time
import urllib.request

SKIP = 77
try:
    import browser
except ImportError as missing:  # no selenium or PIL: the web tests cannot run here
    print(f"skipped: {missing}")
    sys.exit(SKIP)

PHONE = (360, 640)
DESKTOP = (1280, 800)
RESIZED = (500, 700)
LINE = (9, 173, 113)    # the board's lines and the screens' background
CELL = (37, 203, 146)   # an empty square
UNIT = PHONE[0] / 640.0  # the game's layout unit at the phone size
# The board at the phone size: lines 1 pixel, cells 42 pixels, centred.
CELL_SIZE, LINE_WIDTH = 42, 1
BOARD = 8 * CELL_SIZE + 7 * LINE_WIDTH
BOARD_LEFT = PHONE[0] / 2 - BOARD / 2
BOARD_TOP = PHONE[1] / 2 - BOARD / 2
# How good a square is to take, row 0 first: corners and edges, X-squares last.
WEIGHT = [9, 1, 7, 6, 6, 7, 1, 9,
          1, 0, 3, 3, 3, 3, 0, 1,
          7, 3, 5, 4, 4, 5, 3, 7,
          6, 3, 4, 4, 4, 4, 3, 6,
          6, 3, 4, 4, 4, 4, 3, 6,
          7, 3, 5, 4, 4, 5, 3, 7,
          1, 0, 3, 3, 3, 3, 0, 1,
          9, 1, 7, 6, 6, 7, 1, 9]
LAUNCH_TIMEOUT_S = 60
LEADERBOARDS_Y = 100  # the title's leaderboards button, below the centre in layout units
# The result's heading ("win", "draw", "lose"), each in its own pure colour, 140 units above the
# centre.
HEADINGS = {"win": (255, 0, 0), "draw": (0, 255, 0), "lose": (0, 0, 255)}
HEADING_Y, HEADING_HALF_HEIGHT = int(PHONE[1] / 2 - 140 * UNIT), int(50 * UNIT)
# A column through the leaderboards dialog's OK button at the phone size (somewhere below the
# centre: the box grows with the heading and rows), and the button's colour.
DIALOG_OK_X, DIALOG_OK_ROWS = 150, range(PHONE[1] // 2, int(PHONE[1] / 2 + 200 * UNIT))
DIALOG_OK_COLOR = (241, 241, 198)
# The house shade's alpha (over black), with which the game's dialogs dim the page, and the
# background beneath it.
HOUSE_SHADE = 192
SHADED = (2, 43, 28)


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def near(a, b, tolerance=12):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def dimmed(shown, under, tolerance=4):
    """`shown` is `under` beneath the house shade."""
    return all(abs(a - b * (255 - HOUSE_SHADE) / 255) <= tolerance for a, b in zip(shown, under))


def centre(cell):
    x, y = cell % 8, cell // 8
    return (int(BOARD_LEFT + x * (CELL_SIZE + LINE_WIDTH) + CELL_SIZE / 2),
            int(BOARD_TOP + y * (CELL_SIZE + LINE_WIDTH) + CELL_SIZE / 2))


class Screen:
    def __init__(self, image):
        self.image = image

    def at(self, x, y):
        return self.image.getpixel((x, y))

    def square(self, cell):
        cx, cy = centre(cell)
        c = self.at(cx, cy)
        if sum(c) < 200 and not near(c, LINE):
            return "black"
        if sum(c) > 600:
            return "white"
        for dy in range(-4, 5):
            for dx in range(-4, 5):
                if near(self.at(cx + dx, cy + dy), LINE):
                    return "mark"
        return "empty" if near(c, CELL) else "unknown"

    def marks(self):
        return [cell for cell in range(64) if self.square(cell) == "mark"]

    def count(self, kind):
        return sum(self.square(cell) == kind for cell in range(64))

    def shaded(self):
        """The result dialog's shade darkens the whole page, its top corner too."""
        c = self.at(4, 4)
        return c[1] < 80 and not near(c, LINE)

    def title(self):
        return near(self.at(4, 4), LINE, 3)

    def heading_pixels(self, shade=0, tolerance=40):
        """The pixels of the result's heading band in each heading colour (under a shade of
        that alpha)."""
        counts = dict.fromkeys(HEADINGS, 0)
        for y in range(HEADING_Y - HEADING_HALF_HEIGHT, HEADING_Y + HEADING_HALF_HEIGHT + 1):
            for x in range(PHONE[0]):
                c = self.at(x, y)
                for name, colour in HEADINGS.items():
                    seen = tuple(v * (255 - shade) / 255 for v in colour)
                    counts[name] += near(c, seen, tolerance)
        return counts

    def heading(self):
        """What the result says once its dialog has faded in: the heading colour most of the
        letters have, or None; the board's own colours never come close to these."""
        counts = self.heading_pixels()
        best = max(counts, key=counts.get)
        return best if counts[best] >= 40 else None

    def dialog_ok(self):
        return any(near(self.at(DIALOG_OK_X, y), DIALOG_OK_COLOR) for y in DIALOG_OK_ROWS)


class Session:
    def __init__(self, page_dir, out_dir, size=PHONE, profile=None, scale=1):
        self.out = out_dir
        self.server = browser.Server(page_dir)
        self.chrome = browser.Browser(*size, profile=profile, scale=scale)

    def close(self):
        try:
            self.chrome.quit()
        finally:
            self.server.stop()

    def open(self, query="lang=en", wait=True):
        self.chrome.driver.get(self.server.url + "index.html?" + query)
        if wait:
            launched = self.chrome.wait(
                lambda: self.chrome.state("launched") or self.failed(), LAUNCH_TIMEOUT_S)
            check(launched and not self.failed(), f"the game did not launch: {self.failed()}")

    def failed(self):
        return self.chrome.js("return window.reversiFailed || null")

    def notices(self):
        return self.chrome.js(
            "return Array.from(document.querySelectorAll('.notice')).map("
            "n => n.getAttribute('data-kind') + ': ' + n.textContent)")

    def look(self):
        return Screen(self.chrome.screenshot())

    def save(self, name):
        path = os.path.join(self.out, name)
        self.chrome.screenshot().save(path)
        return path

    def kept_file(self, name):
        return self.chrome.js(
            "try { return Array.from(Module.reversiFS.readFile('/data/' + arguments[0])); }"
            " catch (e) { return null; }", name)

    def storage(self):
        return self.chrome.js("return Module.reversiStorage")


def play_level_one(s):
    w = s.chrome
    check(w.wait(lambda: s.look().title(), 10), "no title screen")
    time.sleep(0.5)
    w.click(PHONE[0] // 2, int(PHONE[1] / 2 - 10 * UNIT))  # play
    # Level 1; a click during the fade into the level select is made again.
    started = False
    for _ in range(5):
        time.sleep(0.8)
        w.click(int(PHONE[0] / 2 - 220 * UNIT), int(PHONE[1] / 2 - 178 * UNIT))
        if w.wait(lambda: len(s.look().marks()) == 4, 4):
            started = True
            break
    check(started, f"no opening marks; see {s.save('start.png')}")
    time.sleep(0.5)
    opening = s.look()
    check(opening.count("black") == 2 and opening.count("white") == 2, "not the opening board")
    moves = 0
    last = opening
    board = opening
    while not last.shaded():
        marks = last.marks()
        if marks:
            x, y = centre(max(marks, key=lambda cell: WEIGHT[cell]))
            taken = False
            for _ in range(5):
                w.click(x, y)
                if w.wait(lambda: not s.look().marks(), 1.0):
                    taken = True
                    break
            moves += 1
            check(taken, f"move {moves} was not taken")

        def turn_or_result():
            nonlocal last, board
            last = s.look()
            # The final board stands 0.7 s before the result's shade; a look caught while a
            # disc turns or a mark fades is not taken for it.
            if last.title() and last.count("unknown") == 0:
                board = last
            return last.shaded() or bool(last.marks())
        check(w.wait(turn_or_result, 20), f"neither a turn nor the result after move {moves}")
        check(moves < 40, "too many moves")
    check(moves >= 5, f"only {moves} moves")
    check(board.count("unknown") == 0, "a square of the final board is unreadable")
    # What the game kept follows the result it showed; a look at a busy machine's screen can
    # fall between a move and its turning discs, so the board is not the judge.
    outcome = None

    def said():
        nonlocal outcome
        outcome = s.look().heading()
        return outcome is not None
    check(w.wait(said, 5), "the result shows no heading")
    return board, moves, outcome


PAGE_TITLES = {"en": "Reversi", "ja": "リバーシ"}


def case_game(page_dir, out, query, language):
    """A whole game by clicks on the marked squares, the result, a share; a reload keeps the
    progress the result wrote."""
    s = Session(page_dir, out)
    try:
        s.open(query)
        fresh = s.kept_file("settings.xml")
        check(s.chrome.wait(lambda: s.look().title(), 10), "no title")
        time.sleep(1.0)
        fresh_title = s.look().image.tobytes()
        board, moves, outcome = play_level_one(s)
        s.save(f"result-{language}.png")
        # The running game leaves the tab its page's title, in the device's language.
        title = s.chrome.driver.title
        check(title == PAGE_TITLES[language], f"the tab's title is {title!r}")
        print(f"{moves} moves, {outcome}, last board seen {board.count('black')} to "
              f"{board.count('white')}")
        # The result wrote the progress; the storage takes it within a few frames.
        check(s.chrome.wait(lambda: s.kept_file("settings.xml") not in (None, fresh), 10),
              "the result wrote no progress")
        kept = s.kept_file("settings.xml")
        check(s.chrome.wait(lambda: not s.storage()["writing"] and s.storage()["writes"] > 0, 10),
              "the progress was not written to the browser's storage")
        # Share: the text goes to the clipboard, the screenshot is downloaded.
        heading_look = s.look()
        heading_before = heading_look.heading_pixels()[outcome]
        s.chrome.click(PHONE[0] // 2, int(PHONE[1] / 2 + 50 * UNIT))
        check(s.chrome.wait(lambda: s.chrome.js("return Module.reversiDownloads || null"), 10),
              "sharing downloaded nothing")
        check(s.chrome.js("return Module.reversiClipboard || ''"), "sharing copied no text")
        check(s.chrome.wait(lambda: s.notices(), 5), "sharing said nothing")
        print("shared:", s.notices())
        # The page's notice looks as the game's dialogs do: the whole page dimmed by the
        # house shade (over the result's own), the result's heading in sight above the box.
        time.sleep(0.3)
        shown = s.look()
        for corner in ((4, 4), (PHONE[0] - 4, PHONE[1] - 4)):
            check(dimmed(shown.at(*corner), heading_look.at(*corner)),
                  f"the notice does not dim the page at {corner}: {shown.at(*corner)} over "
                  f"{heading_look.at(*corner)}")
        kept_heading = shown.heading_pixels(HOUSE_SHADE, 40 * (255 - HOUSE_SHADE) // 255)[outcome]
        check(kept_heading >= heading_before * 0.8,
              f"the notice hides the result's heading: {kept_heading} of {heading_before}")
        s.chrome.wait(lambda: os.listdir(s.chrome.downloads), 10)
        check(any(f.startswith("reversi-") for f in os.listdir(s.chrome.downloads)),
              "no screenshot in the downloads folder")
        s.save(f"shared-{language}.png")
        # Escape closes it, as the game's back key its message; the game, whose back key on the
        # result starts the next game, hears nothing of it.
        s.chrome.key("Escape", "Escape", 27)
        check(s.chrome.wait(lambda: not s.notices(), 5), "Escape left the notice open")
        time.sleep(0.5)
        check(s.look().heading() == outcome, "closing the notice left the result")

        s.chrome.driver.refresh()
        check(s.chrome.wait(lambda: s.chrome.state("launched"), LAUNCH_TIMEOUT_S),
              "no launch after the reload")
        check(s.kept_file("settings.xml") == kept, "the reload lost the progress")
        check(s.chrome.wait(lambda: s.look().title(), 10), "no title after the reload")
        time.sleep(1.0)
        s.save(f"reloaded-{language}.png")
        # A won level 1 opens level 2, which the title shows ("Lv.2").
        if outcome == "win":
            check(s.look().image.tobytes() != fresh_title, "the title after the reload shows "
                  "the fresh start's level")
        # The leaderboards are local and kept with the progress; the game shows them itself.
        check(s.kept_file("leaderboards.txt"), "no leaderboards kept")
        s.chrome.click(PHONE[0] // 2, int(PHONE[1] / 2 + LEADERBOARDS_Y * UNIT))
        check(s.chrome.wait(lambda: s.look().dialog_ok(), 5), "no leaderboards dialog")
        # Dimmed all over, as the result dims the page.
        time.sleep(0.3)
        check(near(s.look().at(4, 4), SHADED, 4), "the leaderboards do not dim the title")
        s.save(f"leaderboards-{language}.png")
    finally:
        s.close()


BUTTON_ROW = 0.46  # a row of the page through the title's play button


def white_extent(image, y):
    whites = [x for x in range(image.width) if sum(image.getpixel((x, y))) > 700]
    check(whites, f"nothing white in row {y}")
    return min(whites), max(whites)


def case_screens(page_dir, out):
    """The title at a phone's size and a desktop's, in both languages: the canvas fills the
    page and the desktop one letterboxes the screens to their widest 3:2."""
    shots = {}
    for size, size_name in ((PHONE, "phone"), (DESKTOP, "desktop")):
        s = Session(page_dir, out, size)
        try:
            for language in ("en", "ja"):
                s.open("lang=" + language)
                check(s.chrome.wait(lambda: s.look().title(), 10), "no title")
                time.sleep(1.0)
                path = s.save(f"title-{size_name}-{language}.png")
                shots[(size_name, language)] = s.look().image
                canvas = s.chrome.js(
                    "var r = document.getElementById('canvas').getBoundingClientRect();"
                    "return [r.width, r.height, canvas.width, canvas.height]")
                check(canvas[:2] == list(size), f"the canvas is {canvas}, not {size}")
                print(size_name, language, path)
            if size == DESKTOP:
                # The canvas and the screens follow the page when the window changes size:
                # the play button keeps its share of the letterboxed width, centred.
                s.chrome.driver.set_window_size(*RESIZED)
                inner = s.chrome.js("return [innerWidth, innerHeight]")
                check(s.chrome.wait(lambda: s.chrome.js(
                    "return [canvas.width, canvas.height]") == inner, 5),
                    f"the canvas did not follow the page to {inner}")
                time.sleep(1.0)
                resized = s.look().image
                s.save("title-resized.png")
                shots["resized"] = (resized, inner)
        finally:
            s.close()
    desktop = shots[("desktop", "en")]
    left, right = white_extent(desktop, int(DESKTOP[1] * BUTTON_ROW))
    share = (right - left) / (DESKTOP[1] / 1.5)
    resized, (w, h) = shots["resized"]
    game_width = min(w, h / 1.5)
    rl, rr = white_extent(resized, int(h * BUTTON_ROW))
    check(abs((rr - rl) - share * game_width) <= 4 and abs((rl + rr) / 2 - w / 2) <= 3,
          f"after the resize the play button spans {rl}..{rr} of {w}")
    check(shots[("phone", "en")].tobytes() != shots[("phone", "ja")].tobytes(),
          "the languages look the same")
    width = DESKTOP[1] / 1.5
    left = int((DESKTOP[0] - width) / 2)
    # Bars left and right in the bar colour; the game's white buttons only inside.
    for x in (5, left - 5, DESKTOP[0] - 5):
        check(near(desktop.getpixel((x, DESKTOP[1] // 2)), LINE, 3), f"no bar at x={x}")
    row = [desktop.getpixel((x, int(DESKTOP[1] * 0.49))) for x in range(DESKTOP[0])]
    whites = [x for x, c in enumerate(row) if sum(c) > 700]
    check(whites and min(whites) > left and max(whites) < DESKTOP[0] - left,
          "the screen is not letterboxed")


def case_touch_and_back(page_dir, out):
    """A finger's tap opens the level select and leaves the sound on; Escape, the back key,
    goes back to the title."""
    s = Session(page_dir, out)
    try:
        s.open("lang=en")
        check(s.chrome.wait(lambda: s.look().title(), 10), "no title")
        before = s.look().image.tobytes()
        time.sleep(0.5)
        s.chrome.tap(PHONE[0] // 2, int(PHONE[1] / 2 - 10 * UNIT))
        check(s.chrome.wait(lambda: s.look().image.tobytes() != before, 5), "the tap did nothing")
        # Sound plays once the page was touched.
        audio = s.chrome.js("return Module.SDL2 && Module.SDL2.audioContext ?"
                            " Module.SDL2.audioContext.state : 'none'")
        check(audio == "running", f"the sound is {audio} after a tap")
        time.sleep(1.0)
        levels = s.save("levels-by-touch.png")
        s.chrome.key("Escape", "Escape", 27)
        time.sleep(1.0)
        check(s.chrome.wait(lambda: s.look().image.tobytes() == before, 5),
              f"Escape did not go back to the title (see {levels})")
    finally:
        s.close()


def case_high_density(page_dir, out):
    """On a screen of two device pixels to a page pixel (as a phone's), the canvas draws with
    every device pixel, and a click still lands on the button under it."""
    s = Session(page_dir, out, scale=2)
    try:
        s.open("lang=en")
        size = s.chrome.js("const c = document.querySelector('canvas');"
                           " return [c.width, c.height, c.clientWidth, c.clientHeight]")
        check(size == [2 * PHONE[0], 2 * PHONE[1], PHONE[0], PHONE[1]],
              f"the canvas is {size[0]}x{size[1]} for a {size[2]}x{size[3]} page")
        # Inside level 1's box on the level select, beside its number, where the title shows
        # only the background (device pixels).
        box = (int(2 * (PHONE[0] / 2 - 220 * UNIT)) - 30, int(2 * (PHONE[1] / 2 - 178 * UNIT)) - 30)
        shot = lambda: s.chrome.screenshot()
        check(s.chrome.wait(lambda: near(shot().getpixel(box), LINE), 10), "no title")
        time.sleep(0.5)
        s.chrome.click(PHONE[0] // 2, int(PHONE[1] / 2 - 10 * UNIT))  # play
        check(s.chrome.wait(lambda: shot().getpixel(box) == (255, 255, 255), 5),
              f"the play button did not open the level select (see {s.save('high-density.png')})")
    finally:
        s.close()


def plain_server(page_dir):
    """The folder served as any web server does, without the isolation headers of serve.py."""
    handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=page_dir)
    handler.log_message = lambda *args: None
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def case_file_url(page_dir, out):
    """Opened where the game cannot run, from the file system or served without the
    cross-origin isolation its search thread needs: a message saying why, not a blank canvas."""
    plain = plain_server(page_dir)
    where = (("file", "file://" + os.path.abspath(os.path.join(page_dir, "index.html")), "file"),
             ("not-isolated", f"http://127.0.0.1:{plain.server_address[1]}/index.html?lang=en",
              "isolation"))
    try:
        for name, url, said in where:
            s = Session(page_dir, out)
            try:
                s.chrome.driver.get(url)
                check(s.chrome.wait(s.failed, 10), f"no message for a page opened {name}")
                check(said in s.failed(), s.failed())
                s.save(f"{name}-url.png")
            finally:
                s.close()
    finally:
        plain.shutdown()


def damaged_copy(page_dir, damage):
    copy = tempfile.mkdtemp(prefix="reversi-web-damaged-")
    shutil.copytree(page_dir, copy, dirs_exist_ok=True)
    damage(copy)
    return copy


def remove_data(folder):
    os.remove(os.path.join(folder, browser.page_file(folder, "reversi.data")))


def damage_title_data(folder):
    """Scrambles the computer player's data inside the packed assets."""
    script = open(os.path.join(folder, browser.page_file(folder, "reversi.js")),
                  encoding="utf-8").read()
    m = re.search(r'"filename":\s*"/assets/title.ccz",\s*"start":\s*(\d+),\s*"end":\s*(\d+)',
                  script)
    check(m, "title.ccz is not in the package")
    start, end = int(m.group(1)), int(m.group(2))
    with open(os.path.join(folder, browser.page_file(folder, "reversi.data")), "r+b") as data:
        data.seek(start)
        chunk = bytearray(data.read(end - start))
        for i in range(0, len(chunk), 7):
            chunk[i] ^= 0x5A
        data.seek(start)
        data.write(chunk)


def case_missing_asset(page_dir, out):
    for name, damage in (("missing", remove_data), ("damaged", damage_title_data)):
        copy = damaged_copy(page_dir, damage)
        s = Session(copy, out)
        try:
            s.open("lang=en", wait=False)
            check(s.chrome.wait(s.failed, LAUNCH_TIMEOUT_S), f"no message for a {name} asset")
            print(name, "->", s.failed().replace("\n", " | ")[:300])
            s.save(f"asset-{name}.png")
            shown = s.chrome.js("return getComputedStyle(document.getElementById('fatal')).display")
            check(shown == "flex", "the message is not shown")
        finally:
            s.close()
            shutil.rmtree(copy, ignore_errors=True)


REFUSE_STORAGE = "Object.defineProperty(window, 'indexedDB', {value: undefined});"
FULL_STORAGE = """
IDBObjectStore.prototype.put = function() {
  throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
};"""


SILENT_STORAGE = "indexedDB.open = function() { return {}; };"
# How soon the player hears of storage that blocks or never answers.
STORAGE_NOTICE_S = 5


def hold_storage_at_an_older_version(s):
    """Another page of the same site holds the game's database open at version 1, as an older
    version of the game left open in another tab would."""
    s.chrome.driver.get(s.server.url + "older-version-of-the-game")
    s.chrome.js("window.held = null; var r = indexedDB.open('/data', 1);"
                "r.onsuccess = function() { window.held = r.result; };")
    check(s.chrome.wait(lambda: s.chrome.js("return window.held !== null"), 10),
          "the older page could not open the database")
    s.chrome.driver.switch_to.new_window("tab")


def case_storage(page_dir, out):
    """Storage refused (private mode), blocked by another tab, never answering, or full: a
    notice that says which, soon, over the dimmed page as the game's own dialogs are; closed,
    the game plays on."""
    for name, script, text in (("refused", REFUSE_STORAGE, "private mode"),
                               ("blocked", None, "Another tab holds"),
                               ("silent", SILENT_STORAGE, "does not answer"),
                               ("full", FULL_STORAGE, "could not be saved")):
        s = Session(page_dir, out)
        said = lambda: any(text in n for n in s.notices())
        try:
            if script:
                s.chrome.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                                {"source": script})
            if name == "blocked":
                hold_storage_at_an_older_version(s)
            if name == "full":
                s.open("lang=en")
                # The first change of the writable directory tries to write it: the first
                # title's sign-in attempt, else the first game's result.
                if not s.chrome.wait(said, STORAGE_NOTICE_S):
                    play_level_one(s)
            else:
                s.open("lang=en", wait=False)
            check(s.chrome.wait(said, STORAGE_NOTICE_S),
                  f"no notice for storage {name} within {STORAGE_NOTICE_S} s: {s.notices()}")
            print(name, "->", s.notices())
            check(s.chrome.wait(lambda: s.chrome.state("launched"), LAUNCH_TIMEOUT_S) and
                  not s.failed(), "the game stopped")
            time.sleep(0.5)
            s.save(f"storage-{name}.png")
            # The background's green is 173, under the house shade 43.
            check(s.look().at(4, 4)[1] < 60, f"the notice does not dim the page: "
                  f"{s.look().at(4, 4)}")
            # OK closes it and the game behind plays on: its title in sight again, and with
            # the storage full a whole game.
            s.chrome.js("document.querySelector('.notice button').click()")
            check(s.chrome.wait(lambda: not s.notices(), 5), "OK left the notice open")
            if name == "full":
                play_level_one(s)
            else:
                check(s.chrome.wait(lambda: s.look().title(), 5), "no title after the notice")
        finally:
            s.close()


SOUND_TOGGLE = (int(PHONE[0] / 2 + 248 * UNIT), int(PHONE[1] / 2 + 390 * UNIT))


class Tab:
    """One tab of the session's browser, switched to before each look or click."""

    def __init__(self, session, query="lang=en", deaf=False):
        self.s = session
        driver = session.chrome.driver
        if getattr(session, "tabs", 0):
            driver.switch_to.new_window("tab")
        session.tabs = getattr(session, "tabs", 0) + 1
        self.handle = driver.current_window_handle
        session.open(query)
        if deaf:  # hears nothing of the other tabs' writes: each of its own finds them late
            session.chrome.js("Module.reversiStorageDeaf = true")
        check(session.chrome.wait(lambda: session.look().title(), 10), "no title")

    def use(self):
        self.s.chrome.driver.switch_to.window(self.handle)
        return self.s

    def settled(self, writes_before):
        """Waits until this tab has written, and is not writing any more."""
        s = self.use()
        check(s.chrome.wait(lambda: s.storage()["writes"] > writes_before and
                            not s.storage()["writing"], 15), "the tab wrote nothing")
        time.sleep(0.5)
        check(s.chrome.wait(lambda: not s.storage()["writing"], 10), "the tab kept writing")

    def progress(self):
        s = self.use()
        return (s.chrome.state("highestLevel"), s.chrome.state("games"), s.chrome.state("sound"))


def case_two_tabs(page_dir, out):
    """Two tabs of the page play on one storage: a tab hears of the other's writes, a tab that
    did not hear finds them when it writes, and a new tab sees every game and level of both."""
    s = Session(page_dir, out)
    try:
        earlier = Tab(s)
        later = Tab(s)
        _, _, first = play_level_one(later.use())
        later.settled(0)
        kept = s.kept_file("settings.xml")
        # The earlier tab has read the other's progress in.
        e = earlier.use()
        check(e.chrome.wait(lambda: e.kept_file("settings.xml") == kept, 10),
              "the earlier tab did not hear of the other's write")
        writes = e.storage()["writes"]
        _, _, second = play_level_one(e)
        earlier.settled(writes)
        wins = [first, second].count("win")
        level, games, _ = Tab(s).progress()
        print(f"after two games ({first}, {second}): level {level}, {games} games")
        check(games == 2, f"a new tab shows {games} games, not 2")
        check(level == 1 + min(wins, 1), f"a new tab shows level {level} after {wins} wins")

        # A tab that hears nothing still merges: its write finds the other's and reads it in.
        deaf = Tab(s, deaf=True)
        pulls = s.storage()["replaced"]
        switcher = Tab(s)
        d = switcher.use()
        writes = d.storage()["writes"]
        time.sleep(0.5)
        d.chrome.click(*SOUND_TOGGLE)
        check(d.chrome.wait(lambda: d.chrome.state("sound") == 0, 5), "the sound did not go off")
        switcher.settled(writes)
        d = deaf.use()
        writes = d.storage()["writes"]
        _, _, third = play_level_one(d)
        deaf.settled(writes)
        # A background tab draws no frames: its first write may come as soon as it is shown.
        check(d.storage()["replaced"] > pulls, "the deaf tab wrote over the other's write")
        level, games, sound = Tab(s).progress()
        print(f"after three games: level {level}, {games} games, sound {sound}")
        check(games == 3, f"a new tab shows {games} games, not 3")
        check(sound == 0, "the latest change of the sound switch was lost")
        s.save("two-tabs.png")
    finally:
        s.close()


# A first visit's budget, and a slow link for watching the loading screen (10 Mbit/s).
FIRST_VISIT_BYTES = 2_500_000
SLOW_LINK = {"offline": False, "latency": 40, "downloadThroughput": 1.25e6,
             "uploadThroughput": 0.5e6}
# Set before the page's scripts: every text the loading screen shows, with its bar's width.
WATCH_LOADING = """
window.reversiLoading = [];
document.addEventListener('DOMContentLoaded', function() {
  var status = document.getElementById('status');
  new MutationObserver(function() {
    var done = status.querySelector('.done');
    window.reversiLoading.push([status.textContent, done ? done.style.width : null]);
  }).observe(status, {subtree: true, childList: true, characterData: true, attributes: true});
});
"""
TRANSFERS = """
return performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'))
    .map(e => [e.name.split('/').pop().split('?')[0] || 'index.html', e.transferSize,
               e.encodedBodySize, e.decodedBodySize]);
"""


def served(url, encoding):
    request = urllib.request.Request(url, headers={"Accept-Encoding": encoding} if encoding else {})
    with urllib.request.urlopen(request) as response:
        return response.headers, response.read()


def case_small_page(page_dir, out):
    """A first visit over a slow link in Japanese: every file comes compressed, the whole
    visit within its budget, and the loading screen counts up in the device's language."""
    s = Session(page_dir, out)
    try:
        cdp = s.chrome.driver.execute_cdp_cmd
        cdp("Network.enable", {})
        cdp("Network.emulateNetworkConditions", SLOW_LINK)
        cdp("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH_LOADING})
        s.open("lang=ja")
        transfers = s.chrome.js(TRANSFERS)
        total = 0
        for name, sent, encoded, decoded in transfers:
            print(f"{name}: {sent} bytes sent, {decoded} unpacked")
            total += sent
            if name.startswith(("index", "reversi")):
                check(encoded < decoded, f"{name} came uncompressed ({encoded} bytes)")
        print(f"first visit: {total} bytes")
        check(total <= FIRST_VISIT_BYTES, f"the first visit took {total} bytes")
        shown = s.chrome.js("return window.reversiLoading")
        shares = [int(m.group(1)) for text, _ in shown
                  for m in [re.fullmatch(r"読み込み中… (\d+)%", text)] if m]
        widths = [int(width[:-1]) for _, width in shown if width]
        print("loading screen:", sorted(set(shares)))
        check(len(set(shares)) >= 3, f"the loading screen did not count up: {shown[:8]}")
        check(shares == sorted(shares) and shares[-1] <= 100, f"the share went back: {shares}")
        check(widths and max(widths) == max(shares), f"the bar does not follow: {widths}")
        check(not any(re.search(r"\d+/\d+|Loading|Downloading", t) for t, _ in shown),
              f"raw bytes or English on the loading screen: {shown[:8]}")
        check(s.chrome.js("return getComputedStyle(document.getElementById('status')).display")
              == "none", "the loading screen stayed over the title")
    finally:
        s.close()
    # The server: compressed copies only for browsers that take them, and cache lifetimes by
    # name: the game's files have versioned names, and a plain name of a scratch copy is
    # checked again on every visit. Every answer isolates the page (the search's thread).
    wasm = browser.page_file(page_dir, "reversi.wasm")
    check(wasm, "the page's wasm has no versioned name")
    copy = damaged_copy(page_dir, lambda folder: shutil.copy2(
        os.path.join(folder, wasm), os.path.join(folder, "reversi-copy.wasm")))
    server = browser.Server(copy)
    try:
        plain = open(os.path.join(page_dir, wasm), "rb").read()
        for encoding, expected in (("br", "br"), ("gzip", "gzip"), ("gzip, br", "br"),
                                   ("br;q=0, gzip", "gzip"), (None, None)):
            headers, body = served(server.url + wasm, encoding)
            check(headers.get("Content-Encoding") == expected,
                  f"asked {encoding}, sent {headers.get('Content-Encoding')}")
            check(headers.get("Content-Type") == "application/wasm", headers.get("Content-Type"))
            if expected == "gzip":
                body = gzip.decompress(body)
            if expected != "br":
                check(body == plain, f"{encoding}: not the page's wasm")
        for name in ("reversi.js", "reversi.data", "reversi.worker.js"):
            versioned = browser.page_file(page_dir, name)
            check(versioned, f"{name} has no versioned name")
            headers, _ = served(server.url + versioned, "gzip")
            check("immutable" in headers.get("Cache-Control", ""), headers.get("Cache-Control"))
        check(not any(os.path.exists(os.path.join(page_dir, name + suffix))
                      for name in ("reversi.js", "reversi.wasm", "reversi.data", "reversi.worker.js")
                      for suffix in ("", ".gz", ".br")), "a plain name is left in the page")
        for name in ("index.html", "reversi-copy.wasm"):
            headers, _ = served(server.url + name, "gzip")
            check(headers.get("Cache-Control") == "no-cache", headers.get("Cache-Control"))
            for header, value in (("Cross-Origin-Opener-Policy", "same-origin"),
                                  ("Cross-Origin-Embedder-Policy", "require-corp")):
                check(headers.get(header) == value, f"{name}: {header} {headers.get(header)}")
    finally:
        server.stop()
        shutil.rmtree(copy, ignore_errors=True)


CASES = {
    "game_en": lambda p, o: case_game(p, o, "lang=en", "en"),
    "game_ja": lambda p, o: case_game(p, o, "lang=ja", "ja"),
    "screens": case_screens,
    "touch_and_back": case_touch_and_back,
    "high_density": case_high_density,
    "file_url": case_file_url,
    "missing_asset": case_missing_asset,
    "storage": case_storage,
    "two_tabs": case_two_tabs,
    "small_page": case_small_page,
}


def run(cases):
    """Runs the case named on the command line (NAME PAGE_DIR OUT); 77 when it cannot run here."""
    name, page_dir, out = sys.argv[1:4]
    if not browser.page_file(page_dir, "reversi.js"):
        print(f"skipped: no web build in {page_dir} (scripts/web makes it)")
        return SKIP
    try:
        browser.chromium_path()
    except RuntimeError as missing:
        print(f"skipped: {missing}")
        return SKIP
    os.makedirs(out, exist_ok=True)
    try:
        cases[name](page_dir, out)
    except Failure as failure:
        print(f"FAILED {name}: {failure}")
        return 1
    print(f"passed {name}")
    return 0


if __name__ == "__main__":
    sys.exit(run(CASES))
