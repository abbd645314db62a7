#!/usr/bin/env python3
"""A first visit of the web page in headless Chromium: the bytes it transfers, file by file,
and the time from the start of the navigation to the first frame of the title, on this machine
and on a phone's profile (a 10 Mbit/s link with 40 ms of latency, the processor slowed 4x).

    first_visit.py PAGE_DIR [RUNS]

Prints figures only; it asserts nothing."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tests", "web"))
import browser  # noqa: E402

PHONE = (360, 640)
PHONE_DOWNLOAD_BYTES_S = 1.25e6  # 10 Mbit/s
PHONE_UPLOAD_BYTES_S = 0.5e6
PHONE_LATENCY_MS = 40
PHONE_CPU_SLOWDOWN = 4
LAUNCH_TIMEOUT_S = 120
# Set before the page's own scripts run: the time of the first animation frame after the game
# has launched (its title is then on the canvas).
FIRST_TITLE_FRAME = """
(function watch() {
  requestAnimationFrame(function() {
    var state = window.Module && Module.reversiState;
    if (state && state.launched) window.reversiFirstTitleFrame = performance.now();
    else watch();
  });
})();
"""
TRANSFERS = """
return performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'))
    .map(e => [e.name.split('/').pop().split('?')[0] || 'index.html', e.transferSize,
               e.decodedBodySize]);
"""


def visit(page_dir, phone):
    server = browser.Server(page_dir)
    chrome = browser.Browser(*PHONE)
    try:
        cdp = chrome.driver.execute_cdp_cmd
        cdp("Network.enable", {})
        cdp("Network.setCacheDisabled", {"cacheDisabled": True})
        if phone:
            cdp("Network.emulateNetworkConditions", {
                "offline": False, "latency": PHONE_LATENCY_MS,
                "downloadThroughput": PHONE_DOWNLOAD_BYTES_S,
                "uploadThroughput": PHONE_UPLOAD_BYTES_S})
            cdp("Emulation.setCPUThrottlingRate", {"rate": PHONE_CPU_SLOWDOWN})
        cdp("Page.addScriptToEvaluateOnNewDocument", {"source": FIRST_TITLE_FRAME})
        chrome.driver.get(server.url + "index.html?lang=en")
        shown = chrome.wait(lambda: chrome.js("return window.reversiFirstTitleFrame || null"),
                            LAUNCH_TIMEOUT_S)
        if not shown:
            raise RuntimeError("the title never came")
        return shown / 1000.0, chrome.js(TRANSFERS)
    finally:
        chrome.quit()
        server.stop()


def main():
    page_dir = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    for phone, name in ((False, "this machine"), (True, "phone profile (10 Mbit/s, 40 ms, CPU/4)")):
        times = []
        for _ in range(runs):
            seconds, transfers = visit(page_dir, phone)
            times.append(seconds)
        print(f"first visit, {name}:")
        for file, sent, body in transfers:
            print(f"  {file:<16} {sent:>9} bytes sent, {body:>9} bytes unpacked")
        print(f"  total            {sum(t[1] for t in transfers):>9} bytes sent")
        print("  first title frame after " + ", ".join(f"{t:.2f}" for t in times) +
              f" s (best {min(times):.2f} s)", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
