"""Without a display (or with one that is not there) both programs say so
in one line and end with exit code 1, a failure; without an audio device the game
plays silently, says so once, and quits as ever."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
from harness import Run, check

game, leveledit, play_dir = (os.path.abspath(a) for a in sys.argv[1:4])
# The X and SDL libraries keep memory to the end (as in the harness).
asan = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS", ""), "detect_leaks=0"]))

work = tempfile.mkdtemp(prefix="brambo-nodisplay-")
try:
    for name in os.listdir(play_dir):
        if os.path.isfile(os.path.join(play_dir, name)):  # the level sets are not needed
            shutil.copy(os.path.join(play_dir, name), work)
    # No display at all, and one that names a server that is not there.
    bare = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    bare["ASAN_OPTIONS"] = asan
    for env in (bare, dict(bare, DISPLAY=":4095")):
        for program in (game, leveledit):
            what = "%s with DISPLAY=%s" % (os.path.basename(program), env.get("DISPLAY", "(unset)"))
            try:
                done = subprocess.run([program], cwd=work, env=env, capture_output=True, text=True, timeout=20)
            except subprocess.TimeoutExpired:
                check(False, what + " did not end within 20 s")
            lines = done.stdout.splitlines()
            check(done.returncode == 1, "%s: exit code %d\n%s%s" % (what, done.returncode, done.stdout, done.stderr))
            check(len(lines) == 1 and "display" in lines[0], "%s wrote:\n%s" % (what, done.stdout))
            print("%s: %s" % (what, lines[0]))
finally:
    shutil.rmtree(work, ignore_errors=True)

def pixel(run, name):
    """The colour near the top left of the picture, where the status panel is blue in play."""
    shot = os.path.join(run.dir, name)
    run.screenshot(shot)
    raw = subprocess.run(["convert", shot, "-crop", "1x1+175+170", "-depth", "8", "rgb:-"],
                         capture_output=True, check=True).stdout
    return tuple(raw)


def in_play(colour, title):
    red, green, blue = colour
    return blue > 100 and red < 50 and green < 50 and colour != title


# No audio device at all: SDL is asked for a driver that does not exist.
with Run("/usr/bin/env", play_dir, args=["SDL_AUDIODRIVER=none-at-all", game]) as run:
    run.wait_for_window()
    run.sleep(1.5)
    title = pixel(run, "title.png")
    run.key("p")
    # The play screen after the level's introduction (before a launch: a
    # lost life would bring the introduction back), then the quib launched,
    # with its sounds.
    end = time.time() + 15
    while not in_play(pixel(run, "play.png"), title):
        check(time.time() < end, "no status panel at the left: the game is not being played")
        run.sleep(0.2)
    run.click(1)
    for step in range(40):
        run.mouse_to(80 + step * 6, 100)
        run.sleep(0.05)
    code = run.quit_game()
    check(code == 0, "exit code %r without an audio device:\n%s%s" % (code, run.stdout, run.stderr))
    text = run.stdout.split("\n")
    check(len(text) >= 13 and text[-13] == " " * 26 + "---- SHOOTING QUIBBERY ----",
          "no exit text without an audio device:\n" + run.stdout)
    check(text[:-13] == ["No audio device: the game goes on without sound."],
          "without an audio device the game should say so once, and only that: %r" % text[:-13])
print("ok")
