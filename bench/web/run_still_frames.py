#!/usr/bin/env python3
"""What the page draws while nothing moves, in headless Chromium at a phone's size.

    run_still_frames.py WEB_PAGE_DIR [SECONDS]

Opens the page (WEB_PAGE_DIR/index.html), lets the title settle, then counts over SECONDS
(default 5) the game's drawn frames, the WebGL draw calls and the page thread's busy time;
then the same on a board waiting for the player's first move at level 1."""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tests", "web"))
import browser  # noqa: E402
import test_page  # noqa: E402

DEFAULT_SECONDS = 5
# After a screen comes up, its fades and first waits are over within this.
SETTLE_S = 2.0

# Counts every WebGL draw call of the page, from before its first script runs.
COUNT_DRAWS = """
window.reversiDrawCalls = 0;
for (const proto of [WebGLRenderingContext.prototype,
                     self.WebGL2RenderingContext && WebGL2RenderingContext.prototype]) {
  if (!proto) continue;
  for (const name of ['drawArrays', 'drawElements']) {
    const original = proto[name];
    proto[name] = function() { window.reversiDrawCalls++; return original.apply(this, arguments); };
  }
}
"""


def busy_seconds(chrome):
    metrics = chrome.driver.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]
    return next(m["value"] for m in metrics if m["name"] == "TaskDuration")


def measure(name, chrome, seconds):
    frames = chrome.state("frames") or 0
    draws = chrome.js("return window.reversiDrawCalls")
    busy = busy_seconds(chrome)
    time.sleep(seconds)
    frames = (chrome.state("frames") or 0) - frames
    draws = chrome.js("return window.reversiDrawCalls") - draws
    busy = busy_seconds(chrome) - busy
    print(f"still {name:<6} frames_per_s={frames / seconds:.1f} "
          f"draw_calls_per_s={draws / seconds:.1f} busy_s={busy:.2f} of {seconds} s")
    sys.stdout.flush()


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    page_dir = sys.argv[1]
    seconds = float(sys.argv[2]) if len(sys.argv) == 3 else DEFAULT_SECONDS
    if not browser.page_file(page_dir, "reversi.js"):
        print(f"no web build in {page_dir} (scripts/web makes it)", file=sys.stderr)
        return 1
    s = test_page.Session(page_dir, os.path.join(page_dir, "..", "still-frames"))
    try:
        chrome = s.chrome
        chrome.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                      {"source": COUNT_DRAWS})
        chrome.driver.execute_cdp_cmd("Performance.enable", {})
        s.open()
        test_page.check(chrome.wait(lambda: s.look().title(), 10), "no title screen")
        time.sleep(SETTLE_S)
        measure("title", chrome, seconds)
        phone, unit = test_page.PHONE, test_page.UNIT
        chrome.click(phone[0] // 2, int(phone[1] / 2 - 10 * unit))  # play
        started = False
        for _ in range(5):
            time.sleep(0.8)
            chrome.click(int(phone[0] / 2 - 220 * unit), int(phone[1] / 2 - 178 * unit))
            if chrome.wait(lambda: len(s.look().marks()) == 4, 4):
                started = True
                break
        test_page.check(started, "the board did not come up")
        time.sleep(SETTLE_S)
        measure("board", chrome, seconds)
    except test_page.Failure as failure:
        print(f"failed: {failure}", file=sys.stderr)
        return 1
    finally:
        s.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
