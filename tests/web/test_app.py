#!/usr/bin/env python3
"""The web page as an app a player keeps, in headless Chromium: installable, playing offline,
updated without losing progress, the back button, the page after quitting, the share sheet.

    test_app.py CASE PAGE_DIR OUT_DIR

As test_page.py: exits 0 when it passed, 77 (skipped) without the web build or the browser."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

import test_page
from test_page import PHONE, UNIT, Session, check, near, play_level_one

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
WEB_SOURCES = os.path.join(HERE, "..", "..", "host", "web")
HOUSE_GREEN = "#09ad71"
NAMES = {"en": "Reversi", "ja": "リバーシ"}
ICON_SIZES = {"icon-192.png": 192, "icon-512.png": 512, "icon-maskable-512.png": 512,
              "favicon.png": 32, "apple-touch-icon.png": 180}
CACHE_PREFIX = "reversi-page-"
# How long the service worker may take to keep a build's files (8 MB from localhost).
KEPT_TIMEOUT_S = 30
SHARE_BUTTON = (PHONE[0] // 2, int(PHONE[1] / 2 + 50 * UNIT))
TITLE_QUIT_WAIT_S = 5


def kept_caches(s):
    return s.chrome.js("return caches.keys()")


def wait_until_kept(s):
    """Until the service worker controls the page and its cache holds every file it lists."""
    check(s.chrome.wait(lambda: s.chrome.js("return !!navigator.serviceWorker.controller"),
                        KEPT_TIMEOUT_S), "no service worker controls the page")
    script = """
        var done = arguments[arguments.length - 1], prefix = arguments[0];
        caches.keys().then(function(names) {
          var ours = names.filter(function(n) { return n.indexOf(prefix) === 0; });
          if (ours.length !== 1) { done(null); return; }
          caches.open(ours[0]).then(function(c) { return c.keys(); }).then(function(keys) {
            done([ours[0], keys.map(function(k) { return new URL(k.url).pathname; })]);
          });
        });"""
    kept = s.chrome.wait(lambda: s.chrome.driver.execute_async_script(script, CACHE_PREFIX),
                         KEPT_TIMEOUT_S)
    check(kept, f"the page's files were not kept: caches {kept_caches(s)}")
    return kept


def go_offline(s):
    """The network off for the page, and the server gone too, so nothing can come from it."""
    s.chrome.driver.execute_cdp_cmd("Network.enable", {})
    s.chrome.driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
        "offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
    s.server.stop()


def case_install(page_dir, out):
    """Chromium finds nothing missing to install the page; the manifest names the game in the
    device's language, in the house green, standalone, portrait; the icons are the sizes they
    say."""
    for language in ("en", "ja"):
        s = Session(page_dir, out)
        try:
            s.open(f"lang={language}")
            # Installability wants a service worker that controls the page.
            wait_until_kept(s)
            errors = s.chrome.driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})
            check(errors.get("installabilityErrors") == [], f"{language}: {errors}")
            manifest = s.chrome.driver.execute_cdp_cmd("Page.getAppManifest", {})
            check(not manifest.get("errors"), f"{language}: manifest errors {manifest}")
            print(language, "manifest", manifest.get("url"), "installability errors: none")
            data = manifest.get("data") or ""
            check(f'"name": "{NAMES[language]}"' in data, f"{language}: the name in {data}")
            for wanted in ('"display": "standalone"', '"orientation": "portrait"',
                           f'"theme_color": "{HOUSE_GREEN}"',
                           f'"background_color": "{HOUSE_GREEN}"', '"purpose": "maskable"'):
                check(wanted in data, f"{language}: no {wanted} in the manifest")
            theme = s.chrome.js("return document.querySelector('meta[name=theme-color]')"
                                ".content")
            check(theme == HOUSE_GREEN, f"the page's theme colour is {theme}")
            for rel, name in (("icon", "favicon.png"), ("apple-touch-icon",
                                                        "apple-touch-icon.png")):
                href = s.chrome.js(f"var l = document.querySelector('link[rel=\"{rel}\"]');"
                                   " return l ? l.getAttribute('href') : null")
                check(href == name, f"the {rel} link is {href}")
        finally:
            s.close()
    for name, size in ICON_SIZES.items():
        with Image.open(os.path.join(page_dir, name)) as icon:
            check(icon.size == (size, size), f"{name} is {icon.size}, not {size}")
            # The house green around the board, inside the rounded ones' margin.
            corner = icon.convert("RGB").getpixel((size // 2, size // 10))
            check(near(corner, test_page.LINE, 3), f"{name} shows {corner} at its top edge")


def case_offline(page_dir, out):
    """After one visit the network goes off (the server too): a reload loads the page and a
    whole game plays, and the progress it wrote is there."""
    s = Session(page_dir, out)
    try:
        s.open("lang=en")
        name, files = wait_until_kept(s)
        print("kept", name, len(files), "files")
        for wanted in ["index.html", "manifest-en.webmanifest", "icon-512.png"] + [
                test_page.browser.page_file(page_dir, name) for name in
                ("reversi.js", "reversi.wasm", "reversi.data", "reversi.worker.js")]:
            check(any(f.endswith("/" + wanted) for f in files), f"{wanted} is not kept")
        go_offline(s)
        s.chrome.driver.refresh()
        check(s.chrome.wait(lambda: s.chrome.state("launched") or s.failed(),
                            test_page.LAUNCH_TIMEOUT_S) and not s.failed(),
              f"no launch offline: {s.failed()}")
        board, moves, outcome = play_level_one(s)
        print(f"offline: {moves} moves, {outcome}")
        s.save("offline-result.png")
        check(s.chrome.wait(lambda: s.storage()["writes"] > 0 and not s.storage()["writing"],
                            10), "the offline game's progress was not stored")
        s.chrome.driver.refresh()
        check(s.chrome.wait(lambda: s.chrome.state("launched"), test_page.LAUNCH_TIMEOUT_S),
              "no launch on the second offline reload")
        check(s.chrome.wait(lambda: s.chrome.state("games") == 1, 10),
              f"{s.chrome.state('games')} games kept, not 1")
    finally:
        s.close()


def case_update(page_dir, out):
    """A new build's service worker keeps the new files, removes the old cache, and leaves the
    progress (IndexedDB and localStorage) as it was."""
    copy = tempfile.mkdtemp(prefix="reversi-web-update-")
    shutil.copytree(page_dir, copy, dirs_exist_ok=True)
    s = None
    try:
        s = Session(copy, out)
        s.open("lang=en")
        old, _ = wait_until_kept(s)
        # Progress of the player's: the sound switched off, kept in the page's storage.
        check(s.chrome.wait(lambda: s.look().title(), 10), "no title")
        time.sleep(1.0)
        check(s.chrome.wait(lambda: not s.storage()["writing"], 10), "the storage kept writing")
        writes = s.storage()["writes"]
        s.chrome.click(*test_page.SOUND_TOGGLE)
        check(s.chrome.wait(lambda: s.chrome.state("sound") == 0, 5), "the sound did not go off")
        check(s.chrome.wait(lambda: s.storage()["writes"] > writes and
                            not s.storage()["writing"], 10), "the switch was not stored")
        settings = s.kept_file("settings.xml")
        # And something of the site's own in localStorage (the game's storage counts its
        # writes there: each launch may add one).
        s.chrome.js("localStorage.setItem('kept-over-updates', 'yes')")

        # The next build: another index.html, so another service worker.
        marker = "<!-- the next build -->"
        index = os.path.join(copy, "index.html")
        with open(index, encoding="utf-8") as page:
            html = page.read()
        with open(index, "w", encoding="utf-8") as page:
            page.write(html.replace("</body>", marker + "\n</body>"))
        subprocess.run(["cmake", f"-DPAGE_DIR={copy}",
                        f"-DTEMPLATE={os.path.join(WEB_SOURCES, 'sw.js.in')}", "-P",
                        os.path.join(WEB_SOURCES, "WriteServiceWorker.cmake")], check=True)
        s.chrome.driver.refresh()
        check(s.chrome.wait(lambda: s.chrome.state("launched"), test_page.LAUNCH_TIMEOUT_S),
              "no launch after the update")
        check(s.chrome.wait(lambda: kept_caches(s) not in ([old], []) and
                            len(kept_caches(s)) == 1, KEPT_TIMEOUT_S),
              f"the old cache stayed: {kept_caches(s)}")
        new, _ = wait_until_kept(s)
        print("cache", old, "->", new)
        # The page now comes from the new build.
        s.chrome.driver.refresh()
        check(s.chrome.wait(lambda: s.chrome.state("launched"), test_page.LAUNCH_TIMEOUT_S),
              "no launch from the new build")
        check(marker in s.chrome.driver.page_source, "the page is still the old build's")
        check(s.chrome.wait(lambda: s.chrome.state("sound") is not None, 5) and
              s.chrome.state("sound") == 0, "the update lost the sound switch")
        check(s.kept_file("settings.xml") == settings, "the update changed the kept progress")
        check(s.chrome.js("return localStorage.getItem('kept-over-updates')") == "yes",
              "the update cleared localStorage")
    finally:
        if s:
            s.close()
        shutil.rmtree(copy, ignore_errors=True)


def back(s):
    presses = s.chrome.js("return window.reversiBackPresses || 0")
    url = s.chrome.driver.current_url
    s.chrome.driver.back()
    check(s.chrome.wait(lambda: s.chrome.js("return window.reversiBackPresses || 0") > presses,
                        5), "the back button did not reach the game")
    check(s.chrome.driver.current_url == url and s.chrome.state("launched"),
          "the back button left the page")


def shaded(s):
    # The house shade of the game's question over the background's green.
    return s.look().at(4, 4)[1] < 80


# A point inside the game's question box over the board, left of its text.
GAME_QUESTION_POINT = (60, PHONE[1] // 2 - 20)


def game_question(s):
    """The question over the board: the box's white at its left, and no marks."""
    look = s.look()
    return near(look.at(*GAME_QUESTION_POINT), (255, 255, 255), 3) and not look.marks()


def case_back_button(page_dir, out):
    """The phone's back button is the game's back key: on the title it asks to quit, and again
    closes the question; in a game it asks to leave the game, and a yes goes to the title."""
    s = Session(page_dir, out)
    try:
        s.open("lang=en")
        check(s.chrome.wait(lambda: s.look().title(), 10), "no title")
        time.sleep(1.0)
        title = s.look().image.tobytes()
        back(s)
        check(s.chrome.wait(lambda: shaded(s), TITLE_QUIT_WAIT_S), "no quit question on the title")
        s.save("back-title.png")
        back(s)
        check(s.chrome.wait(lambda: s.look().image.tobytes() == title, 5),
              "a second back left the quit question up")

        s.chrome.click(PHONE[0] // 2, int(PHONE[1] / 2 - 10 * UNIT))  # play
        started = False
        for _ in range(5):
            time.sleep(0.8)
            s.chrome.click(int(PHONE[0] / 2 - 220 * UNIT), int(PHONE[1] / 2 - 178 * UNIT))
            if s.chrome.wait(lambda: len(s.look().marks()) == 4, 4):
                started = True
                break
        check(started, "no game")
        time.sleep(0.5)
        back(s)
        check(s.chrome.wait(lambda: game_question(s), 5),
              f"no question on leaving the game (see {s.save('back-game.png')})")
        s.save("back-game.png")
        back(s)
        check(s.chrome.wait(lambda: len(s.look().marks()) == 4, 5),
              "a second back did not go back to the game")
        back(s)
        check(s.chrome.wait(lambda: game_question(s), 5), "no question on the third back")
        time.sleep(0.5)
        s.chrome.key("Enter", "Enter", 13)
        check(s.chrome.wait(lambda: s.look().image.tobytes() == title, 10),
              "yes to leaving the game did not bring the title")
    finally:
        s.close()


def case_quit_page(page_dir, out):
    """Quitting from the title's question leaves a calm page in the device's language: no
    error's mark, no log lines, a button that plays again."""
    for language, thanks, again in (("en", "Thank you for playing", "Play again"),
                                    ("ja", "ありがとう", "もう一度遊ぶ")):
        s = Session(page_dir, out)
        try:
            s.open(f"lang={language}")
            check(s.chrome.wait(lambda: s.look().title(), 10), "no title")
            time.sleep(1.0)
            back(s)
            check(s.chrome.wait(lambda: shaded(s), TITLE_QUIT_WAIT_S), "no quit question")
            time.sleep(0.5)
            s.chrome.key("Enter", "Enter", 13)
            check(s.chrome.wait(lambda: s.chrome.js("return !!window.reversiEnded"), 10),
                  "yes to quitting did not end the game")
            s.save(f"quit-page-{language}.png")
            page = s.chrome.js("var f = document.getElementById('fatal');"
                               "return [getComputedStyle(f).display, f.innerText,"
                               " f.querySelectorAll('pre').length,"
                               " getComputedStyle(f.querySelector('.notice')).borderLeftWidth]")
            print(language, "quit page:", page[1].replace("\n", " | "))
            display, text, logs, mark = page
            check(display == "flex", "the quit page is not shown")
            check(thanks in text and again in text, f"the quit page says {text!r}")
            check(logs == 0 and "/" not in text and ":" not in text,
                  f"the quit page shows log lines: {text!r}")
            check(mark == "0px", f"the quit page has an error's mark ({mark})")
            check(not s.failed(), "quitting was taken for a failure")
            s.chrome.js("document.querySelector('#fatal button').click()")
            check(s.chrome.wait(lambda: s.chrome.state("launched") and
                                not s.chrome.js("return !!window.reversiEnded"),
                                test_page.LAUNCH_TIMEOUT_S), "play again did not start the game")
            check(s.chrome.wait(lambda: s.look().title(), 10), "no title after playing again")
        finally:
            s.close()


# A share sheet as a phone's browser has one: it takes the picture and the text.
SHARE_SHEET = """
window.sheetGot = null;
navigator.canShare = function(data) { return !!(data && data.files && data.files.length); };
navigator.share = function(data) {
  window.sheetGot = {text: data.text, files: data.files.map(function(f) {
    return [f.name, f.type, f.size]; })};
  return Promise.resolve();
};"""


def case_share(page_dir, out):
    """Share on the result: where the browser has a share sheet it gets the picture and the
    text, and nothing is downloaded; without one the picture is downloaded and the notice says
    it went to the downloads folder, with no path in the page's memory."""
    s = Session(page_dir, out)
    try:
        s.chrome.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                        {"source": SHARE_SHEET})
        s.open("lang=en")
        play_level_one(s)
        time.sleep(0.5)
        s.chrome.click(*SHARE_BUTTON)
        got = s.chrome.wait(lambda: s.chrome.js("return window.sheetGot"), 10)
        check(got, "the share sheet was not offered")
        print("share sheet:", got)
        check(got["text"] and "1" in got["text"], f"the sheet got the text {got['text']!r}")
        check(len(got["files"]) == 1 and got["files"][0][1] == "image/jpeg" and
              got["files"][0][2] > 0, f"the sheet got {got['files']}")
        time.sleep(1.0)
        check(not s.notices() and not s.chrome.js("return Module.reversiDownloads || null"),
              f"the share sheet was followed by {s.notices()}")

        # A browser without one.
        s.chrome.js("delete navigator.share; delete navigator.canShare;"
                    "navigator.share = undefined; navigator.canShare = undefined;")
        s.chrome.click(*SHARE_BUTTON)
        check(s.chrome.wait(lambda: s.notices(), 10), "sharing said nothing")
        said = " ".join(s.notices())
        print("shared:", said)
        check("downloads folder" in said, f"the notice does not say where: {said}")
        check("/downloads" not in said and ".jpg" not in said,
              f"the notice shows a path in the page's memory: {said}")
        check(s.chrome.js("return Module.reversiClipboard || ''"), "sharing copied no text")
        check(s.chrome.wait(lambda: any(f.startswith("reversi-") and f.endswith(".jpg")
                                        for f in os.listdir(s.chrome.downloads)), 10),
              "no picture in the downloads folder")
    finally:
        s.close()


CASES = {
    "install": case_install,
    "offline": case_offline,
    "update": case_update,
    "back_button": case_back_button,
    "quit_page": case_quit_page,
    "share": case_share,
}


if __name__ == "__main__":
    sys.exit(test_page.run(CASES))
