"""Headless Chromium on the served web page, for the browser tests and the web benchmark.

Page(folder) serves the folder on a free port of 127.0.0.1 and opens a fresh browser
profile; Page.open(query) loads index.html. Pixels come from screenshots of the canvas."""
import io
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from PIL import Image
from selenium import webdriver
from selenium.webdriver.chrome.service import Service

HERE = os.path.dirname(os.path.abspath(__file__))
PRESS_S = 0.08  # a click's or a tap's time down
SERVE = os.path.join(HERE, "..", "..", "host", "web", "serve.py")


def page_file(folder, plain):
    """The page's file of a plain name (reversi.js, reversi.wasm, ...): the build gives each
    a versioned name, reversi.DIGEST.js; None when the folder has none."""
    stem, ext = plain.split(".", 1)
    pattern = re.compile(r"^%s\.[0-9a-f]{8,}\.%s$" % (re.escape(stem), re.escape(ext)))
    found = sorted(n for n in os.listdir(folder) if pattern.match(n)) if os.path.isdir(folder) else []
    return found[0] if found else None


def chromium_path():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        found = shutil.which(name)
        if found:
            return found
    raise RuntimeError("no chromium on PATH")


class Server:
    """The folder served on a free port; the address is read from the server's first line."""

    def __init__(self, folder):
        self.process = subprocess.Popen([sys.executable, SERVE, folder], stdout=subprocess.PIPE,
                                        text=True)
        self.url = self.process.stdout.readline().strip()
        if not self.url.startswith("http://"):
            self.stop()
            raise RuntimeError("the page server did not start")

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(10)


class Browser:
    def __init__(self, width, height, profile=None, scale=1):
        self.profile = profile or tempfile.mkdtemp(prefix="reversi-web-profile-")
        self.downloads = os.path.join(self.profile, "downloads")
        os.makedirs(self.downloads, exist_ok=True)
        options = webdriver.ChromeOptions()
        options.binary_location = chromium_path()
        for flag in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--user-data-dir=" + self.profile,
                     "--autoplay-policy=user-gesture-required",
                     "--hide-scrollbars", f"--window-size={width},{height}",
                     f"--force-device-scale-factor={scale}"):
            options.add_argument(flag)
        # The sandbox needs a user of its own; as root it cannot start.
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        options.add_experimental_option("prefs", {
            "download.default_directory": self.downloads,
            "download.prompt_for_download": False})
        driver = shutil.which("chromedriver") or "/usr/bin/chromedriver"
        self.driver = webdriver.Chrome(service=Service(driver), options=options)
        self.driver.set_window_size(width, height)
        # The window's outer size holds no frame in headless mode, but check the page's size.
        inner = self.driver.execute_script("return [innerWidth, innerHeight]")
        if inner != [width, height]:
            self.driver.set_window_size(2 * width - inner[0], 2 * height - inner[1])

    def quit(self):
        try:
            self.driver.quit()
        finally:
            pass

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def state(self, key):
        return self.js("return (window.Module && Module.reversiState || {})[arguments[0]]", key)

    def screenshot(self):
        png = self.driver.get_screenshot_as_png()
        return Image.open(io.BytesIO(png)).convert("RGB")

    def wait(self, condition, timeout, step=0.05):
        end = time.monotonic() + timeout
        while True:
            value = condition()
            if value or time.monotonic() > end:
                return value
            time.sleep(step)

    def click(self, x, y):
        """A mouse press and release at page pixel (x, y), as a person's click: the button
        stays down for a few frames, so the game sees the press before the release."""
        self.driver.execute_cdp_cmd("Input.dispatchMouseEvent", {
            "type": "mouseMoved", "x": x, "y": y})
        for kind in ("mousePressed", "mouseReleased"):
            self.driver.execute_cdp_cmd("Input.dispatchMouseEvent", {
                "type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})
            time.sleep(PRESS_S)

    def tap(self, x, y):
        """A finger's touch and release at page pixel (x, y)."""
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {
            "type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
        time.sleep(PRESS_S)
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {
            "type": "touchEnd", "touchPoints": []})

    def key(self, key, code, keycode):
        for kind in ("keyDown", "keyUp"):
            self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", {
                "type": kind, "key": key, "code": code, "windowsVirtualKeyCode": keycode})
