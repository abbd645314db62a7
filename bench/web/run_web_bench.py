#!/usr/bin/env python3
"""The engine's speed in headless Chromium against the native build, in one run.

    run_web_bench.py NATIVE_BENCH WEB_PAGE_DIR RESOURCES_DIR FFO_FILE

Runs the native web_bench, then the web build's bench page (WEB_PAGE_DIR/bench/index.html),
and prints both programs' figures with the browser-to-native time ratios, and the frame gaps
of the page while the browser played the level-100 games: a move a frame on the page's
thread, then the same games with the search on its worker thread (the gaps while the
computer thinks). Then the games alone again with the processor slowed 4x, as a phone's.
Fails when the two runs of the games played different moves."""
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tests", "web"))
import browser  # noqa: E402

PAGE_TIMEOUT_S = 600
SLOWDOWN = 4  # Chromium's CPU throttling: a phone's processor
SLOW_GAMES = 1


def figures(lines):
    found = {}
    for line in lines:
        m = re.match(r"bench (\S+) (.*)", line)
        if m:
            found[m.group(1)] = dict(kv.split("=") for kv in m.group(2).split())
    return found


def run_page(page_dir, query="", slowdown=1):
    """The bench page's lines, with the processor slowed `slowdown` times."""
    server = browser.Server(page_dir)
    chrome = browser.Browser(800, 600)
    try:
        chrome.driver.set_script_timeout(PAGE_TIMEOUT_S)
        if slowdown != 1:
            chrome.driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": slowdown})
        chrome.driver.get(server.url + "bench/index.html" + query)
        end = time.monotonic() + PAGE_TIMEOUT_S * slowdown
        lines = []
        while time.monotonic() < end:
            lines = chrome.js("return window.benchLines") or []
            if any(line.startswith("bench done") or line.startswith("error") for line in lines):
                break
            time.sleep(0.5)
    finally:
        chrome.quit()
        server.stop()
    return lines


def report_gaps(w, label):
    """Prints the frame gaps of both runs of the games; false when they played other moves."""
    here, beside = w.get("level-100-frames"), w.get("level-100-beside")
    if not here or not beside:
        return False
    print(f"{label}: on the page's thread (a move a frame): longest frame gap "
          f"{here['longest_frame']} s, gaps over 50 ms {here['over_50ms']}, "
          f"longest move {here['longest_move']} s")
    print(f"{label}: search on the worker thread: longest frame gap while it thinks "
          f"{beside['longest_frame']} s, gaps over 50 ms {beside['over_50ms']}, "
          f"frames while it thinks {beside['thinking_frames']}, "
          f"longest move {beside['longest_move']} s")
    same = here["digest"] == beside["digest"]
    print(f"{label}: moves digest {here['digest']} / {beside['digest']} "
          f"({'the same' if same else 'DIFFERENT'})")
    return same


def main():
    native_bench, page_dir, resources, ffo = sys.argv[1:5]
    native = subprocess.run([native_bench, resources, ffo], capture_output=True, text=True,
                            check=False)
    native_lines = native.stdout.splitlines()
    for line in native_lines:
        print("native", line)
    lines = run_page(page_dir)
    for line in lines:
        print("web", line)
    slow_lines = run_page(page_dir, f"?games={SLOW_GAMES}&frames", SLOWDOWN)
    for line in slow_lines:
        print(f"web-{SLOWDOWN}x", line)
    n, w = figures(native_lines), figures(lines)
    ok = True
    for name, key in (("ffo-20-39", "seconds"), ("level-100-move", "median"),
                      ("level-100-move", "max")):
        if name in n and name in w:
            ratio = float(w[name][key]) / max(float(n[name][key]), 1e-9)
            print(f"ratio {name} {key} web={w[name][key]} native={n[name][key]} "
                  f"web/native={ratio:.2f}")
        else:
            ok = False
    if "level-100-move" in w:
        median = float(w["level-100-move"]["median"])
        print(f"level-100 median move in the browser {median:.3f} s "
              f"({'under' if median < 0.5 else 'OVER'} 0.5 s)")
        ok = ok and median < 0.5
    ok = report_gaps(w, "level-100 games") and ok
    slow = figures(slow_lines)
    ok = report_gaps(slow, f"level-100 game, processor slowed {SLOWDOWN}x") and ok
    ok = ok and w.get("done", {}).get("ok") == "1" and slow.get("done", {}).get("ok") == "1"
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
