"""Figures of the web build in headless Chromium (not a test: it takes real
time): the page weight, the time from the start of the navigation to the
first picture shown (median of five starts, each in a fresh profile), and,
with Chromium pinned to two processors ($BENCH_CORES, default 0,1), the CPU
of all its processes (and of the page's renderer alone) and the pictures
shown a second: first of the floor page (floor.html: a new picture put on a
canvas 70 times a second, what any page of the game must pay), then of the
title screen, a game at rest, with the mouse moving, with the quib in flight,
and of the editor waiting for input.

    browser_bench.py <site directory> [seconds]
"""

import os
import statistics
import sys
import time

from browser import Browser, Site

site_dir = sys.argv[1]
seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10.0
CORES = os.environ.get("BENCH_CORES", "0,1")
FLOOR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "floor.html")
TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / TICKS
    except OSError:
        return 0.0


def is_renderer(pid):
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            return b"--type=renderer" in f.read()
    except OSError:
        return False


def cpu_share(browser, seconds, work=lambda: time.sleep(0.05)):
    """CPU time over wall time, of every process and of the renderers."""
    pids = browser.pids()
    renderers = [p for p in pids if is_renderer(p)]
    start = {p: cpu_seconds(p) for p in pids}
    began = time.time()
    while time.time() - began < seconds:
        work()
    wall = time.time() - began
    used = {p: cpu_seconds(p) - start[p] for p in pids}
    return sum(used.values()) / wall, sum(used[p] for p in renderers) / wall


def page_weight(name):
    files = [name + ".html" if name != "game" else "index.html", "page.css", name + ".js", name + ".wasm",
             name + ".data"]
    sizes = {f: os.path.getsize(os.path.join(site_dir, f)) for f in files}
    return sizes


def first_picture(site):
    times = []
    for _ in range(5):
        with Browser() as browser:
            page = browser.open(site.url("index.html"))
            page.wait_for("WebHost.firstFrameAt !== null", 30)
            times.append(page.eval("WebHost.firstFrameAt"))
            page.close()
    return statistics.median(times), times


def measure(browser, page, name, work=lambda: time.sleep(0.05)):
    frames, began = page.eval("[WebHost.frames, performance.now()]")
    total, renderer = cpu_share(browser, seconds, work)
    frames_after, ended = page.eval("[WebHost.frames, performance.now()]")
    rate = (frames_after - frames) * 1000 / (ended - began)
    print("| %s | %.1f %% | %.1f %% | %.2f |" % (name, 100 * total, 100 * renderer, rate))


def main():
    for program in ("game", "leveledit"):
        sizes = page_weight(program)
        print("%s page: %d bytes (%s)" % (program, sum(sizes.values()),
                                          ", ".join("%s %d" % item for item in sizes.items())))
    with Site(site_dir, {"floor.html": FLOOR}) as site:
        median, times = first_picture(site)
        print("first picture: median %.0f ms (%s)" % (median, ", ".join("%.0f" % t for t in times)))
        print("\nChromium pinned to processors %s, %.0f s a measure, CPU in %% of one core:\n" % (CORES, seconds))
        print("| state | all of Chromium | the page's renderer | pictures a second |")
        print("|---|---|---|---|")
        with Browser(cores=CORES) as browser:
            page = browser.open(site.url("floor.html"))
            page.wait_for("WebHost.frames > 70", 30)
            time.sleep(1)
            measure(browser, page, "floor page")
            page.navigate(site.url("index.html"))
            page.wait_for("WebHost.frames > 0", 30)
            page.mouse("mousePressed", 5, 5)  # sound on
            page.mouse("mouseReleased", 5, 5)
            time.sleep(3)
            measure(browser, page, "title screen")
            page.key("KeyP", "p")
            time.sleep(1.0)
            page.click_canvas()
            time.sleep(5.0)  # the level faded in
            measure(browser, page, "play, quib resting, no input")
            sweep = [0]

            def move():  # the banana swept to and fro, 60 motions a second
                sweep[0] += 1
                x = 100 + abs(sweep[0] % 240 - 120)
                page.mouse("mouseMoved", *page.at_picture(x, 150))
                time.sleep(1 / 60)

            measure(browser, page, "play, mouse moving", move)
            page.click_canvas()  # launches the quib
            time.sleep(0.5)
            measure(browser, page, "play, quib in flight, no input")
            page.navigate(site.url("leveledit.html"))
            page.wait_for("WebHost.frames > 0", 30)
            time.sleep(2)
            measure(browser, page, "the editor waiting for input")
            page.close()


if __name__ == "__main__":
    main()
