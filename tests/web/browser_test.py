"""The web build in a real browser (headless Chromium): the title screen,
its picture saved, its music, a game started with P and a click and left with Escape, a
setting and an edited level that outlive a reload, the exit text, and a demo
fetched from its address (?demo=) and handed to the replay.

    browser_test.py <site directory> [screenshot folder]
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.parse

from PIL import Image

from browser import Browser, Site

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
site_dir = sys.argv[1]
shots = sys.argv[2] if len(sys.argv) > 2 else None

# The title logo as the artwork has it, drawn at (2, 0).
TITLE = Image.open(os.path.join(ROOT, "assets", "art", "title.png")).convert("RGB")

# The panel's blocky digits, 3 x 5 blocks of 2 x 2 pixels, row by row.
DIGITS = ["111101101101111", "001001001001001", "111001111100111", "111001011001111",
          "101101111001001", "111100111001111", "111100111101111", "111001001001001",
          "111101111101111", "111101111001111"]


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def save(image, name):
    if shots:
        os.makedirs(shots, exist_ok=True)
        image.save(os.path.join(shots, name + ".png"))


def title_matches(frame):
    """The logo, pixel for pixel, at full brightness."""
    return all(frame.getpixel((x + 2, y)) == TITLE.getpixel((x, y))
               for y in range(0, TITLE.height, 3) for x in range(0, TITLE.width, 3))


def wait_for_picture(page, test, timeout, name):
    end = time.time() + timeout
    while time.time() < end:
        try:
            frame = page.frame()
        except RuntimeError:  # the page is still loading
            frame = None
        if frame is not None and test(frame):
            save(frame, name)
            return frame
        time.sleep(0.2)
    save(page.frame(), name + "_missing")
    raise Failure("no %s within %d s" % (name.replace("_", " "), timeout))


def panel_digit(frame, right, top):
    """The digit whose blocks end at 'right', or None for no digit."""
    lit = "".join("1" if sum(frame.getpixel((right - 6 + 2 * c, top + 2 * r))) > 150 else "0"
                  for r in range(5) for c in range(3))
    return DIGITS.index(lit) if lit in DIGITS else (None if lit == "0" * 15 else "?" + lit)


def banana_colour(pixel):
    r, g, b = pixel
    return r > 150 and g > 120 and b < 100


def banana_left(frame):
    return min(x for y in range(180, 198) for x in range(61, 319) if banana_colour(frame.getpixel((x, y))))


def in_play(frame):
    """The panel at full brightness and the banana drawn: the frames of play
    run, where Escape is read."""
    bright = max(max(frame.getpixel((x, y))) for y in range(5, 195, 10) for x in range(5, 50, 5)) > 200
    banana = any(banana_colour(frame.getpixel((x, y))) for y in range(180, 198) for x in range(61, 319, 2))
    return bright and banana


def comes_to_rest(page, seconds, timeout):
    """Whether the page shows no new picture for 'seconds' within 'timeout'."""
    end = time.time() + timeout
    while time.time() < end:
        before = page.eval("WebHost.frames")
        time.sleep(seconds)
        if page.eval("WebHost.frames") == before:
            return True
    return False


def test_title_screen(page):
    frame = wait_for_picture(page, title_matches, 30, "title")
    left, top, width, height = page.canvas_box()
    check(abs(width / height - 4 / 3) < 0.01, "the picture is %.0f x %.0f, not 4:3" % (width, height))
    # The page as painted: the centre of every pixel of the logo and the
    # brambles (still parts of the title) as the frame has it.
    shot = page.screenshot()
    save(shot, "title_page")
    sx, sy = width / 320, height / 200
    points = [(x, y) for y in range(0, 50, 2) for x in range(2, 316, 2)] + \
             [(x, y) for y in range(55, 200, 3) for x in list(range(0, 46, 2)) + list(range(274, 320, 2))]
    close = sum(1 for x, y in points
                if max(abs(a - b) for a, b in zip(shot.getpixel((int(left + (x + 0.5) * sx), int(top + (y + 0.5) * sy))),
                                                  frame.getpixel((x, y)))) <= 12)
    check(close >= 0.97 * len(points), "only %d of %d painted pixels show the picture's colour" % (close, len(points)))
    # A narrow window: the picture follows the page, still 4:3, as wide as the page lets it.
    page.call("Emulation.setDeviceMetricsOverride", width=640, height=900, deviceScaleFactor=1, mobile=False)
    try:
        check(page.wait_for("(function(){var r=document.getElementById('screen').getBoundingClientRect();"
                            "return r.width === document.getElementById('stage').clientWidth"
                            " && Math.abs(r.width / r.height - 4 / 3) < 0.01;})()", 5),
              "the picture did not follow a narrow window: %r" % page.canvas_box())
    finally:
        page.call("Emulation.clearDeviceMetricsOverride")


def test_save_picture(page):
    wait_for_picture(page, title_matches, 20, "title_before_picture")
    folder = tempfile.mkdtemp(prefix="brambo-downloads-")
    try:
        page.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=folder)
        page.key("PrintScreen", "PrintScreen")
        path = os.path.join(folder, "SHOT0001.PNG")
        end = time.time() + 10
        while not os.path.exists(path) and time.time() < end:
            time.sleep(0.1)
        check(os.path.exists(path), "no SHOT0001.PNG downloaded: %r" % os.listdir(folder))
        time.sleep(0.2)  # the download written whole
        picture = Image.open(path).convert("RGB")
        check(picture.size == (320, 200), "SHOT0001.PNG is %dx%d" % picture.size)
        check(title_matches(picture), "SHOT0001.PNG is not the title screen")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def test_title_music(page):
    page.mouse("mousePressed", 5, 5)  # a click on the page, outside the picture: sound may start
    page.mouse("mouseReleased", 5, 5)
    check(page.wait_for("WebHost.audio !== null && WebHost.audio.state === 'running'", 10),
          "the sound did not start: %s" % page.eval("WebHost.audio && WebHost.audio.state"))
    peak = 0
    end = time.time() + 10
    while time.time() < end and peak < 0.02:
        peak = max(peak, page.eval("(function(){var d=new Float32Array(WebHost.audioTap.fftSize);"
                                   "WebHost.audioTap.getFloatTimeDomainData(d);var m=0;"
                                   "for(var i=0;i<d.length;++i)m=Math.max(m,Math.abs(d[i]));return m;})()"))
        time.sleep(0.1)
    check(peak >= 0.02, "the title is silent: peak %.4f" % peak)


def test_game_start_and_escape(page):
    wait_for_picture(page, title_matches, 20, "title_before_game")
    page.key("KeyP", "p")
    time.sleep(1.0)
    page.click_canvas()
    frame = wait_for_picture(page, in_play, 20, "play")
    panel = (panel_digit(frame, 52, 17), panel_digit(frame, 52, 77), panel_digit(frame, 52, 107))
    check(panel == (1, 3, 1), "the panel reads player, lives, level %r, not (1, 3, 1)" % (panel,))
    check(panel_digit(frame, 52, 47) is None, "the score is not blank")
    # At rest (faded in, the quib on the banana, no input) nothing is drawn.
    check(comes_to_rest(page, 2, 15), "the page goes on drawing a game at rest")
    # With the pointer taken (the click took it) the banana follows the
    # mouse's motion: 60 pixels of the picture to the right are 120 driver
    # units, which the game halves.
    check(page.eval("document.pointerLockElement !== null"), "the click did not take the pointer")
    before = banana_left(frame)
    x, y = page.at_picture(160, 100)
    for step in range(1, 11):
        page.mouse("mouseMoved", x + step * 6 * page.canvas_box()[2] / 320, y)
        time.sleep(0.05)
    time.sleep(0.3)
    moved = banana_left(page.frame()) - before
    check(55 <= moved <= 65, "the banana moved %d pixels for 60 of the mouse" % moved)
    # Without it the banana follows the pointer's place: past the field's
    # left edge and back, it is where it was.
    page.eval("document.exitPointerLock()")
    check(page.wait_for("document.pointerLockElement === null", 5), "the page kept the pointer")
    try:
        places = banana_places(page, (200, 20, 200, 260))
    finally:
        page.key("Escape", "Escape")
    check(places[0] == places[2] and places[3] - places[2] == 60 and places[1] < places[0] - 100,
          "the banana stood at %r for the pointer at x 200, 20, 200, 260" % places)
    wait_for_picture(page, title_matches, 20, "title_after_game")


def banana_places(page, xs):
    """Where the banana stands after the pointer is moved to each x in turn."""
    places = []
    for x in xs:
        page.mouse("mouseMoved", *page.at_picture(x, 150))
        time.sleep(0.3)
        places.append(banana_left(page.frame()))
    return places


def options_box(frame):
    return frame.crop((52, 52, 276, 200)).tobytes()


def test_setting_survives_reload(page):
    wait_for_picture(page, title_matches, 20, "title_before_options")
    page.key("KeyO", "o")
    time.sleep(1.5)
    page.key("KeyP", "p")  # one player more
    time.sleep(1.0)
    changed = page.frame()
    save(changed, "options_changed")
    syncs = page.eval("WebHost.syncs")
    page.key("KeyX", "x")  # leaves the options: the settings are written
    check(page.wait_for("WebHost.syncs > %d" % syncs, 10), "the settings were not stored")
    page.reload()
    wait_for_picture(page, title_matches, 30, "title_after_reload")
    ini = page.eval("new TextDecoder().decode(FS.readFile('/brambo/BRAMBO.INI'))")
    check("PLAYERS=2\r\n" in ini, "BRAMBO.INI after the reload: %r" % ini)
    page.key("KeyO", "o")
    time.sleep(1.5)
    again = page.frame()
    save(again, "options_after_reload")
    check(options_box(again) == options_box(changed), "the options screen shows other settings after the reload")
    page.key("KeyX", "x")


def set_mark_line(frame):
    """The line of the level sets' list that its mark stands at, or None."""
    for line in range(10):
        if any(sum(frame.getpixel((57, 74 + 10 * line + y))[:3]) > 60 for y in range(3, 8)):
            return line
    return None


def test_level_sets(page):
    wait_for_picture(page, title_matches, 20, "title_before_sets")
    page.key("KeyL", "l")
    listing = wait_for_picture(page, lambda f: set_mark_line(f) == 0, 5, "sets")
    check(listing.crop((60, 84, 272, 92)).getbbox() is not None, "no second set (ENCORE) in the list")
    page.key("ArrowDown", "ArrowDown")
    wait_for_picture(page, lambda f: set_mark_line(f) == 1, 5, "sets_down")
    page.key("Enter", "Enter")  # the run starts over on ENCORE: the title comes again
    check(page.wait_for("FS.analyzePath('/brambo/levels/ENCORE.HI').exists", 15), "no ENCORE.HI: the run is not on ENCORE")
    wait_for_picture(page, title_matches, 20, "title_on_encore")
    page.key("KeyL", "l")
    wait_for_picture(page, lambda f: set_mark_line(f) == 1, 5, "sets_on_encore")
    page.key("Escape", "Escape")
    wait_for_picture(page, lambda f: set_mark_line(f) is None and title_matches(f), 5, "title_after_sets")


def test_exit_text(page):
    wait_for_picture(page, title_matches, 20, "title_before_exit")
    page.key("Escape", "Escape")
    check(page.wait_for("WebHost.exitCode === 0", 20), "no exit with code 0: %r" % page.eval("WebHost.exitCode"))
    text = page.eval("document.getElementById('console').textContent").split("\n")
    check(" " * 29 + "SHOOTING  BRAMBOBERRY" in text, "no exit text on the page: %r" % text)
    check(any("SHOOTING  BRAMBOBERRY" in line for line in page.console), "no exit text in the browser's console")


def test_watch_a_demo(page, site):
    """The hall-of-fame server's watch link, index.html?demo=ADDRESS: the demo
    is fetched and the program replays it (the replay viewer's keys are
    shown as it starts)."""
    name = "watched-test.dem"
    shutil.copy(os.path.join(ROOT, "tests", "demos", "levels-rules2.dem"), os.path.join(site_dir, name))
    try:
        page.navigate(site.url("index.html?demo=" + urllib.parse.quote(site.url(name), safe="")))
        check(page.wait_for("document.getElementById('console').textContent.indexOf('Space pauses') >= 0", 30),
              "the demo was not played: %r" % page.console[-5:])
        check(not any("could not be fetched" in line for line in page.console), "the demo was not fetched: %r"
              % page.console[-5:])
    finally:
        os.remove(os.path.join(site_dir, name))


def editor_shown(frame):  # the editor's name under the grid
    return any(frame.getpixel((x, y)) != (0, 0, 0) for y in range(184, 192) for x in range(150, 300))


def second_row_blank(frame):  # row 1 of the grid: y 15 to 28
    return all(frame.getpixel((x, y)) == (0, 0, 0) for y in range(15, 29) for x in range(66, 318))


def test_editor_level_survives_reload(page):
    wait_for_picture(page, editor_shown, 30, "editor")
    title, icon = page.eval("[document.title, (document.querySelector('link[rel=icon]') || {}).href]")
    check(title == "Shooting Bramboberry Level Editor", "the page's title is %r" % title)
    check(icon is not None and icon.startswith("data:image/png"), "the page has no icon: %r" % icon)
    check(not second_row_blank(page.frame()), "level 21 starts with an empty second row: nothing to erase")
    # The right button held along the row erases it; S saves.
    page.mouse("mouseMoved", *page.at_picture(70, 21))
    page.mouse("mousePressed", *page.at_picture(70, 21), button="right")
    for x in range(70, 320, 7):
        page.mouse("mouseMoved", *page.at_picture(x, 21))
        time.sleep(0.03)
    page.mouse("mouseReleased", *page.at_picture(317, 21), button="right")
    page.mouse("mouseMoved", *page.at_picture(200, 150))  # the editor's pointer off the row
    wait_for_picture(page, second_row_blank, 10, "editor_erased")
    syncs = page.eval("WebHost.syncs")
    page.key("KeyS", "s")
    check(page.wait_for("WebHost.syncs > %d" % syncs, 10), "the level file was not stored")
    page.reload()
    wait_for_picture(page, editor_shown, 30, "editor_reloaded")
    check(second_row_blank(page.frame()), "the saved level came back with its second row")


def leave_game(page, escape, name):
    """Escape through 'escape' until the title shows: play does not look at
    the keys while a lost quib's life is taken, and may then go on with the
    next player."""
    for _ in range(3):
        escape()
        try:
            wait_for_picture(page, title_matches, 8, name)
            return
        except Failure:
            pass
    raise Failure("Escape did not lead back to the title")


def banana_picture(frame):
    return frame.crop((61, 176, 319, 199)).tobytes()


def test_touch(page):
    """A phone in landscape: the picture fills its height at 4:3 with the
    buttons beside it; drag, tap and the buttons play."""
    page.call("Emulation.setDeviceMetricsOverride", width=844, height=390, deviceScaleFactor=1, mobile=True)
    page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
    try:
        page.navigate(page.eval("location.href"))
        wait_for_picture(page, title_matches, 30, "touch_title")
        left, top, width, height = page.canvas_box()
        check(height == 390 and abs(width / height - 4 / 3) < 0.01, "the picture is %r on a 844 x 390 phone"
              % page.canvas_box())
        check(page.eval("!document.getElementById('play-pad').hidden"), "no touch buttons on a touch screen")
        save(page.screenshot(), "touch_phone")
        page.tap(*page.element_centre("[data-code=KeyP]"))
        time.sleep(1.0)
        page.tap(*page.at_picture(160, 100))
        frame = wait_for_picture(page, in_play, 20, "touch_play")
        check(comes_to_rest(page, 1, 15), "the game did not come to rest")
        frame = page.frame()
        # A drag of 60 picture pixels moves the banana as far.
        x, y = page.at_picture(100, 100)
        page.touch("touchStart", x, y)
        for step in range(1, 11):
            page.touch("touchMove", x + step * 6 * width / 320, y)
            time.sleep(0.03)
        page.touch("touchEnd")
        time.sleep(0.3)
        moved = page.frame()
        shift = banana_left(moved) - banana_left(frame)
        check(55 <= shift <= 65, "a drag of 60 pixels moved the banana %d" % shift)
        # The bend button bends it.
        page.tap(*page.element_centre("[data-code=ArrowUp]"))
        time.sleep(0.4)
        bent = page.frame()
        save(bent, "touch_bent")
        check(banana_picture(bent) != banana_picture(moved), "the bend button left the banana as it was")
        # A tap launches the quib: it leaves the banana and flies on.
        page.tap(*page.at_picture(160, 100))
        time.sleep(0.5)
        flying = page.frame()
        save(flying, "touch_launched")
        check(flying.crop((61, 150, 319, 180)).tobytes() != bent.crop((61, 150, 319, 180)).tobytes()
              and not comes_to_rest(page, 0.5, 0.5), "a tap did not launch the quib")
        # The pause button stops the game's time, and a second tap lets it run on.
        page.tap(*page.element_centre("[data-action=pause]"))
        check(comes_to_rest(page, 0.5, 3) and page.eval("!document.getElementById('paused').hidden"),
              "the pause button did not stop the game")
        still = page.frame()
        time.sleep(1)
        check(page.frame().tobytes() == still.tobytes(), "the paused game moved on")
        page.tap(*page.element_centre("[data-action=pause]"))
        check(not comes_to_rest(page, 0.5, 0.5), "the game did not go on after the pause")
        # So does a hidden page, until it is shown again.
        hide = ("Object.defineProperty(document, 'hidden', {configurable: true, get: function () { return %s; }});"
                "document.dispatchEvent(new Event('visibilitychange'))")
        page.eval(hide % "true")
        check(comes_to_rest(page, 0.5, 3), "the hidden page went on playing")
        page.eval(hide % "false")
        check(not comes_to_rest(page, 0.5, 0.5), "the game did not go on when the page was shown again")
        leave_game(page, lambda: page.tap(*page.element_centre("[data-code=Escape]")), "touch_title_after_game")
    finally:
        page.call("Emulation.setTouchEmulationEnabled", enabled=False)
        page.call("Emulation.clearDeviceMetricsOverride")


def pad_button(page, number, hold=0.15):
    """A button of the test's pad (the standard layout's number) pressed and let go."""
    page.eval("testPad.buttons[%d] = {pressed: true, value: 1}" % number)
    time.sleep(hold)
    page.eval("testPad.buttons[%d] = {pressed: false, value: 0}" % number)
    time.sleep(0.1)


def test_gamepad(page):
    """A pad of the test's own in the page's gamepad hook plays a game."""
    wait_for_picture(page, title_matches, 20, "title_before_pad")
    page.eval("window.testPad = {connected: true, axes: [0, 0, 0, 0], buttons: []};"
              "for (var i = 0; i < 17; ++i) testPad.buttons.push({pressed: false, value: 0});"
              "WebHost.gamepads = function () { return [testPad]; };"
              "window.dispatchEvent(new Event('gamepadconnected'))")
    try:
        pad_button(page, 9)  # Start: P on the title
        time.sleep(1.0)
        pad_button(page, 0)  # A: the left button
        wait_for_picture(page, in_play, 20, "pad_play")
        check(comes_to_rest(page, 1, 15), "the game did not come to rest")
        before = page.frame()
        page.eval("testPad.axes[0] = 1")  # the stick to the right, a quarter of a second
        time.sleep(0.25)
        page.eval("testPad.axes[0] = 0")
        time.sleep(0.3)
        moved = page.frame()
        shift = banana_left(moved) - banana_left(before)
        check(20 <= shift <= 200, "the stick moved the banana %d pixels" % shift)
        pad_button(page, 4)  # the left shoulder: Up, the banana bends
        time.sleep(0.3)
        bent = page.frame()
        check(banana_picture(bent) != banana_picture(moved), "the left shoulder left the banana as it was")
        pad_button(page, 0)  # A launches the quib
        check(not comes_to_rest(page, 0.5, 0.5), "A did not launch the quib")
        save(page.frame(), "pad_launched")
    finally:
        leave_game(page, lambda: pad_button(page, 8), "title_after_pad")  # Back: Escape


def test_offline(page, site):
    """After one visit the site is kept: with its server gone, a reload
    shows the title, P and a click start a game, and the editor opens."""
    wait_for_picture(page, title_matches, 30, "title_before_offline")
    check(page.wait_for("navigator.serviceWorker.controller !== null", 20), "no service worker took the page")
    check(page.eval("document.querySelector('link[rel=manifest]') !== null"), "the page names no manifest")
    site.__exit__()
    page.reload(ignore_cache=False)
    wait_for_picture(page, title_matches, 30, "offline_title")
    page.key("KeyP", "p")
    time.sleep(1.0)
    page.click_canvas()
    wait_for_picture(page, in_play, 20, "offline_play")
    page.key("Escape", "Escape")
    page.navigate(page.eval("location.href").replace("index.html", "leveledit.html"))
    wait_for_picture(page, editor_shown, 30, "offline_editor")


def test_update(page, site, folder):
    """A new version of the site, published over the old one while a page
    of the old runs, is offered, and its button brings the new one in."""
    wait_for_picture(page, title_matches, 30, "title_before_update")
    check(page.wait_for("navigator.serviceWorker.controller !== null", 20), "no service worker took the page")
    index = os.path.join(folder, "index.html")
    with open(index) as f:
        text = f.read()
    with open(index, "w") as f:
        f.write(text.replace("<h1>Shooting Bramboberry</h1>", "<h1>Shooting Bramboberry, new</h1>"))
    subprocess.run(["cmake", "-DSITE_DIR=" + folder, "-DTEMPLATE=" + os.path.join(ROOT, "web", "service-worker.js.in"),
                    "-P", os.path.join(ROOT, "web", "service_worker.cmake")], check=True)
    page.navigate(page.eval("location.href"))  # the browser looks for a new worker
    check(page.wait_for("!document.getElementById('update').hidden", 30), "no new version offered: %r" % page.eval(
        "navigator.serviceWorker.getRegistration().then(function (r) { return [!!r.installing, !!r.waiting,"
        " !!r.active, caches.keys()]; })"))
    check(page.eval("document.querySelector('h1').textContent") == "Shooting Bramboberry",
          "the old version's page changed before the switch")
    page.eval("document.querySelector('#update button').click()")
    check(page.wait_for("document.querySelector('h1').textContent === 'Shooting Bramboberry, new'", 20),
          "the new version did not come in")
    wait_for_picture(page, title_matches, 30, "title_after_update")
    caches = page.eval("caches.keys()")
    check(len(caches) == 1, "the caches after the update: %r" % caches)


def main():
    results = []
    folder = tempfile.mkdtemp(prefix="brambo-site-")
    try:
        shutil.copytree(site_dir, folder, dirs_exist_ok=True)
        with Site(folder) as site, Browser() as browser:
            page = browser.open(site.url("index.html"))
            results.append(run(test_update, page, site, folder))
            page.close()
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    with Site(site_dir) as site, Browser() as browser:
        page = browser.open(site.url("index.html"))
        results.append(run(test_offline, page, site))
        page.close()
    with Site(site_dir) as site, Browser() as browser:
        page = browser.open(site.url("index.html"))
        for test in (test_title_screen, test_save_picture, test_title_music, test_game_start_and_escape,
                     test_setting_survives_reload, test_touch, test_gamepad, test_level_sets, test_exit_text):
            results.append(run(test, page))
        results.append(run(test_watch_a_demo, page, site))
        page.navigate(site.url("leveledit.html"))
        results.append(run(test_editor_level_survives_reload, page))
        page.close()
    print("web: %d passed, %d failed" % (results.count(True), results.count(False)))
    return 0 if all(results) else 1


def run(test, page, *more):
    name = test.__name__
    start = time.time()
    try:
        test(page, *more)
    except Failure as failure:
        print("FAILED %s: %s" % (name, failure))
        print("  page console: %r" % page.console[-10:])
        return False
    print("ok     %s (%.1f s)" % (name, time.time() - start))
    return True


if __name__ == "__main__":
    sys.exit(main())
