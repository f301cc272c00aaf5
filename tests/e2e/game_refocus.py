"""After the window has lost the focus to another window and got it back,
keys still reach the game, however short the press (once a key has ended
the pause that losing the focus began): a tap of Escape during
play, its press and release handed over together, ends the game, and one
more ends the program."""

import os
import subprocess
import sys
import time

from harness import Run, check

program, play_dir = sys.argv[1], sys.argv[2]


def in_play(run):
    """The blue status panel at the left, which only play shows."""
    shot = os.path.join(run.dir, "shot.png")
    run.screenshot(shot)
    red, green, blue = run.picture(shot)[(100 * 320 + 10) * 3:(100 * 320 + 10) * 3 + 3]
    return blue > 100 and red < 50 and green < 50


with Run(program, play_dir) as run:
    run.wait_for_window()
    run.sleep(1.5)
    run.key("p")
    end = time.time() + 15
    while not in_play(run):
        check(time.time() < end, "the game did not start")
        run.sleep(0.2)
    run.click(1)
    run.sleep(0.5)
    env = dict(os.environ, DISPLAY=run.display)
    other = subprocess.Popen(["xmessage", "-geometry", "200x80+0+0", "another window"], env=env,
                             stderr=subprocess.DEVNULL)
    try:
        end = time.time() + 10
        while not run._xdotool("search", "--name", "^xmessage$").split():
            check(time.time() < end, "no other window")
            time.sleep(0.1)
        run._xdotool("windowfocus", "--sync", run._xdotool("search", "--name", "^xmessage$").split()[0])
        run.sleep(1)
        run._xdotool("windowfocus", "--sync", run.window)
        run.sleep(0.5)
        run.key("shift")  # the game paused while away: a key goes on
        run.sleep(0.5)
        for _ in range(2):
            run._xdotool("key", "Escape")  # press and release at once
            run.sleep(1.5)
        code = run.wait_exit(timeout=20)
    finally:
        other.kill()
    check(code == 0, "the taps of Escape did not end the game and the program: exit %r\n%s" % (code, run.stdout))
print("ok")
