"""Level sets on the web page, in headless Chromium: a set file opened with
the page's button plays, under a safe name, and is kept in the browser's
storage with its own hall of fame, through a reload and in the page's list;
files the program refuses are refused with one line on the page, and the
storage is left exactly as it was.

    sets_test.py <site directory> [screenshot folder]
"""
import base64
import os
import shutil
import sys
import tempfile
import time

from browser import Browser, Site
from browser_test import Failure, check, in_play, leave_game, save, title_matches, wait_for_picture

site_dir = sys.argv[1]
RECORD = 541
PLAY = os.path.join(site_dir, "..", "play")
LEVELS = open(os.path.join(PLAY, "BRAMBO.DAT"), "rb").read()
SHIPPED = ["BRAMBO"] + sorted(name[:-4] for name in os.listdir(os.path.join(PLAY, "levels")) if name.endswith(".DAT"))
folder = tempfile.mkdtemp(prefix="brambo-sets-")


def records(*numbers):
    return b"".join(LEVELS[(n - 1) * RECORD:n * RECORD] for n in numbers)


def set_file(name, contents):
    path = os.path.join(folder, name)
    with open(path, "wb") as f:
        f.write(contents)
    return path


# The set the tests play: levels 21 and 22 of the shipped ones, in a file
# whose name is no set name as it stands.
SET_NAME = "_Second_Try_"
SET = records(21, 22)
SET_FILE = set_file("..Second Try!.dat", SET)

# Every file in the browser's storage, with its bytes.
STORED = ("(function(){var out={};(function walk(d){FS.readdir(d).forEach(function(n){"
          "if(n==='.'||n==='..')return;var p=d+'/'+n;if(FS.isDir(FS.stat(p).mode))return walk(p);"
          "var b=FS.readFile(p),t='';for(var i=0;i<b.length;++i)t+=String.fromCharCode(b[i]);"
          "out[p]=btoa(t);});})('/saved');return out;})()")


def open_set(page, path):
    document = page.call("DOM.getDocument")["root"]["nodeId"]
    chooser = page.call("DOM.querySelector", nodeId=document, selector="#set-file")["nodeId"]
    page.call("DOM.setFileInputFiles", nodeId=chooser, files=[path])


def field(frame):
    return frame.crop((61, 0, 319, 170)).tobytes()


def play_field(page, name):
    """The field as a game starts (P and a click), then back to the title."""
    wait_for_picture(page, title_matches, 30, name + "_title")
    page.key("KeyP", "p")
    time.sleep(1.0)
    page.click_canvas()
    frame = wait_for_picture(page, in_play, 20, name)
    leave_game(page, lambda: page.key("Escape", "Escape"), name + "_left")
    return field(frame)


def sets_listed(page):
    return page.eval("[].map.call(document.querySelectorAll('#sets a, #sets strong'),"
                     "function (e) { return e.tagName === 'STRONG' ? '*' + e.textContent : e.textContent; })")


def test_an_opened_set_plays(page, fields):
    fields["shipped"] = play_field(page, "sets_shipped_play")
    check(sets_listed(page) == ["*BRAMBO"] + SHIPPED[1:], "the sets listed: %r" % sets_listed(page))
    open_set(page, SET_FILE)
    check(page.wait_for("location.search === '?--levels&%s' && WebHost.frames > 0" % SET_NAME, 30),
          "the opened set does not play: %r" % page.eval("[location.search, WebHost.exitCode, WebHost.frames]"))
    fields["set"] = play_field(page, "sets_opened_play")
    check(fields["set"] != fields["shipped"], "the opened set's game starts on the shipped first level")
    check(sets_listed(page) == sorted(SHIPPED + ["*" + SET_NAME], key=lambda n: (n != "BRAMBO", n.strip("*"))),
          "the sets listed: %r" % sets_listed(page))
    # Stored: the set as opened and its own hall of fame, beside the shipped one's.
    stored = page.eval(STORED)
    check(stored.get("/saved/levels/%s.DAT" % SET_NAME) == base64.b64encode(SET).decode(),
          "the set is not stored as opened: %r" % sorted(stored))
    check("/saved/levels/%s.HI" % SET_NAME in stored, "no hall of fame of the set stored: %r" % sorted(stored))
    save(page.screenshot(), "sets_page")


def test_the_set_survives_a_reload(page, fields):
    page.reload()
    check(play_field(page, "sets_reloaded_play") == fields["set"], "after a reload the set's game starts elsewhere")
    check(page.eval("location.search") == "?--levels&" + SET_NAME, "the address: %r" % page.eval("location.search"))
    # Picked again from the list on the shipped set's page.
    page.navigate(page.eval("location.href.split('?')[0]"))
    check(page.wait_for("document.querySelectorAll('#sets a').length === %d" % len(SHIPPED), 30), "no list of sets")
    page.eval("[].filter.call(document.querySelectorAll('#sets a'), function (a) {"
              " return a.textContent === '%s'; })[0].click()" % SET_NAME)
    check(play_field(page, "sets_picked_play") == fields["set"], "the set picked from the list is not played")
    # The game just kept replays on its set, which the check names.
    check(page.wait_for("document.querySelector('#kept li') !== null", 20), "no game kept")
    page.eval("document.querySelector('#kept li button').click()")
    check(page.wait_for("document.getElementById('verdict').dataset.verified === 'true'", 60),
          "the set's game does not verify: %r" % page.eval("document.getElementById('verdict').textContent"))
    report = page.eval("document.getElementById('verdict').textContent")
    check("Level set %s, rules" % SET_NAME in report, "the report: %r" % report)


# Each is refused with a line saying so; the first only by the page, the
# others by the program.
HOSTILE = [
    ("Huge.dat", b"\0" * (2 << 20), "Huge.dat is too large to be a level set."),
    ("Damaged.dat", records(1, 2) + b"\1" * 100, "is no level set: a set is 1 to 80 levels of 541 bytes."),
    ("Empty.dat", b"", "is no level set"),
    ("Too Many.dat", records(*range(1, 81)) + records(1), "is no level set"),
    ("..Second Try!.dat", records(30, 31), "levels/%s.DAT is another set of that name" % SET_NAME),
    ("brambo.dat", records(2, 1), ": BRAMBO.DAT is another set of that name"),
]


def test_hostile_files_are_refused(page, fields):
    page.navigate(page.eval("location.href.split('?')[0]") + "?--levels&" + SET_NAME)
    check(page.wait_for("WebHost.frames > 0", 30), "the page does not start")
    address, before = page.eval("location.search"), page.eval(STORED)
    for name, contents, line in HOSTILE:
        page.eval("document.getElementById('set-refused').hidden = true")
        open_set(page, set_file(name, contents))
        check(page.wait_for("!document.getElementById('set-refused').hidden && WebHost.frames > 0"
                            " && location.search === %r" % address, 30),
              "%s was not refused: %r" % (name, page.eval("[location.search, document.getElementById('set-refused')"
                                                           ".textContent, WebHost.exitCode]")))
        said = page.eval("document.getElementById('set-refused').textContent")
        check(line in said and "\n" not in said, "%s: the page says %r" % (name, said))
        check(page.eval(STORED) == before, "%s changed the browser's storage" % name)
    save(page.screenshot(), "sets_refused")
    check(play_field(page, "sets_after_refusals_play") == fields["set"], "the set in play changed")


def main():
    results = []
    fields = {}
    try:
        with Site(site_dir) as site, Browser() as browser:
            page = browser.open(site.url("index.html"))
            for test in (test_an_opened_set_plays, test_the_set_survives_a_reload, test_hostile_files_are_refused):
                start = time.time()
                try:
                    test(page, fields)
                    results.append(True)
                    print("ok     %s (%.1f s)" % (test.__name__, time.time() - start))
                except (Failure, RuntimeError) as failure:
                    results.append(False)
                    print("FAILED %s: %s" % (test.__name__, failure))
                    print("  page console: %r" % page.console[-10:])
            page.close()
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    print("web sets: %d passed, %d failed" % (results.count(True), results.count(False)))
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
