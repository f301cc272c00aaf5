"""Demos on the web page, in headless Chromium: a game played on the page
is kept in the browser's storage and listed with a download button; a demo
file opened with the page's button replays in the picture, and the page
shows its --verify report beside it.

    demos_test.py <site directory> [screenshot folder]
"""
import os
import sys
import time

from browser import Browser, Site
from browser_test import Failure, check, in_play, save, title_matches, wait_for_picture

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
site_dir = sys.argv[1]


def test_a_game_is_kept(page):
    wait_for_picture(page, title_matches, 30, "demos_title")
    page.key("KeyP", "p")
    time.sleep(1.0)
    page.click_canvas()
    wait_for_picture(page, in_play, 20, "demos_play")
    page.key("Escape", "Escape")
    check(page.wait_for("document.querySelectorAll('#kept li').length === 1", 20),
          "no kept game listed: %r" % page.eval("FS.readdir('/saved/demos')"))
    item = page.eval("document.querySelector('#kept li').textContent")
    check(item.endswith(".dem Watch Download") and "_P1-0" in item, "the kept game's line: %r" % item)
    page.reload()
    check(page.wait_for("document.querySelectorAll('#kept li').length === 1", 30), "the kept game is gone after a reload")


def test_an_opened_demo_plays_and_verifies(page):
    document = page.call("DOM.getDocument")["root"]["nodeId"]
    chooser = page.call("DOM.querySelector", nodeId=document, selector="#demo-file")["nodeId"]
    page.call("DOM.setFileInputFiles", nodeId=chooser, files=[os.path.join(ROOT, "tests", "demos", "levels.dem")])
    check(page.wait_for("location.search.indexOf('--playdemo') >= 0 && WebHost.frames > 100", 30),
          "the opened demo does not play: %r" % page.eval("[location.search, WebHost.frames]"))
    check(page.wait_for("document.getElementById('verdict').dataset.verified === 'true'", 60),
          "no verify report: %r" % page.eval("document.getElementById('verdict').textContent"))
    report = page.eval("document.getElementById('verdict').textContent")
    check("ANN: 1185 (level 4, lives 3)" in report, "the report: %r" % report)
    save(page.screenshot(), "demos_opened")


def main():
    results = []
    with Site(site_dir) as site, Browser() as browser:
        page = browser.open(site.url("index.html"))
        for test in (test_a_game_is_kept, test_an_opened_demo_plays_and_verifies):
            start = time.time()
            try:
                test(page)
                results.append(True)
                print("ok     %s (%.1f s)" % (test.__name__, time.time() - start))
            except (Failure, RuntimeError) as failure:
                results.append(False)
                print("FAILED %s: %s" % (test.__name__, failure))
        page.close()
    print("web demos: %d passed, %d failed" % (results.count(True), results.count(False)))
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
