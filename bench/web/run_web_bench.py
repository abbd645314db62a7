#!/usr/bin/env python3
"""The engine's speed in headless Chromium against the native build, in one run.

    run_web_bench.py NATIVE_BENCH WEB_PAGE_DIR RESOURCES_DIR FFO_FILE

Runs the native web_bench, then the web build's bench page (WEB_PAGE_DIR/bench/index.html),
and prints both programs' figures with the browser-to-native time ratios, and the longest
frame of the page while the browser played the level-100 games a move a frame."""
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tests", "web"))
import browser  # noqa: E402

PAGE_TIMEOUT_S = 600


def figures(lines):
    found = {}
    for line in lines:
        m = re.match(r"bench (\S+) (.*)", line)
        if m:
            found[m.group(1)] = dict(kv.split("=") for kv in m.group(2).split())
    return found


def main():
    native_bench, page_dir, resources, ffo = sys.argv[1:5]
    native = subprocess.run([native_bench, resources, ffo], capture_output=True, text=True,
                            check=False)
    native_lines = native.stdout.splitlines()
    for line in native_lines:
        print("native", line)
    server = browser.Server(page_dir)
    chrome = browser.Browser(800, 600)
    try:
        chrome.driver.set_script_timeout(PAGE_TIMEOUT_S)
        chrome.driver.get(server.url + "bench/index.html")
        end = time.monotonic() + PAGE_TIMEOUT_S
        lines = []
        while time.monotonic() < end:
            lines = chrome.js("return window.benchLines") or []
            if any(line.startswith("bench done") or line.startswith("error") for line in lines):
                break
            time.sleep(0.5)
    finally:
        chrome.quit()
        server.stop()
    for line in lines:
        print("web", line)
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
    if "level-100-frames" in w:
        f = w["level-100-frames"]
        print(f"longest frame during level-100 games in the browser {f['longest_frame']} s, "
              f"longest move {f['longest_move']} s")
    ok = ok and w.get("done", {}).get("ok") == "1"
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
