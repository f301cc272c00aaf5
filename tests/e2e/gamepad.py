"""A pad plays the real game: SDL's virtual joystick, plugged into the game
(tests/platform/virtual_pad_game.cpp), is driven from here. Start on the
title starts a game, the stick to the right moves the banana right, the
left shoulder bends it; the pad is pulled out and plugged in again, a
second pad joins and its A launches the quib. The settings file takes Escape from Back and gives it to
Y, which ends the game. With --no-gamepad the game takes no controllers at
all."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

from harness import Run, check

program, play_dir = sys.argv[1], sys.argv[2]
shots = os.environ.get("E2E_SHOTS")  # a folder to keep the screenshots in, if wanted

# SDL's game-controller button numbers.
A, Y, BACK, START, LEFT_SHOULDER = 0, 3, 4, 6, 9
LEFT_X = 0


def picture(run, name):
    """The 320x200 picture of the window, as a function of (x, y) giving RGB."""
    path = run.path(name + ".png")
    run.screenshot(path)
    if shots:
        os.makedirs(shots, exist_ok=True)
        subprocess.run(["cp", path, os.path.join(shots, "gamepad_" + name + ".png")])
    raw = run.picture(path)
    return lambda x, y: tuple(raw[3 * (320 * y + x):3 * (320 * y + x) + 3])


def banana(at):
    """The banana's yellow pixels at the bottom of the field."""
    return [(x, y) for y in range(178, 199) for x in range(61, 319)
            if at(x, y)[0] > 150 and at(x, y)[1] > 150 and at(x, y)[2] < at(x, y)[0] - 20]


def mean_x(pixels):
    return sum(x for x, _ in pixels) / len(pixels)


def shape(pixels):
    left = min(x for x, _ in pixels)
    return sorted((x - left, y) for x, y in pixels)


def quib_rows(at):
    """Rows of grey quib pixels between the grid and the banana."""
    return [y for y in range(150, 186) for x in range(61, 319) if at(x, y)[0] == at(x, y)[1] == at(x, y)[2] >= 80]


def is_title(at):  # the magenta logo at the top
    return sum(1 for y in range(0, 60, 2) for x in range(61, 319, 2)
               if at(x, y)[0] > 150 and at(x, y)[2] > 150 and at(x, y)[1] < 100) > 100


def in_play(at):  # the status panel at full brightness and a banana
    return max(max(at(x, y)) for y in range(5, 195, 10) for x in range(5, 50, 5)) > 200 and banana(at)


class Pad:
    def __init__(self, run):
        self.fifo = open(run.path("pad-commands"), "w", buffering=1)

    def send(self, *commands):
        for command in commands:
            self.fifo.write(command + "\n")

    def press(self, button, hold=0.15):
        self.send("button %d 1" % button)
        time.sleep(hold)
        self.send("button %d 0" % button)


def wait_until(run, test, name, timeout):
    end = time.time() + timeout
    while time.time() < end:
        at = picture(run, name)
        if test(at):
            return at
        time.sleep(0.2)
    check(False, "no %s within %d s" % (name, timeout))


config = tempfile.mkdtemp(prefix="brambo-pad-")
os.makedirs(os.path.join(config, "bramboberry"))
with open(os.path.join(config, "bramboberry", "gamepad.txt"), "w") as f:
    f.write("# Y leaves the game instead of Back\nback = none\ny = Escape\n")

with Run(program, play_dir, env={"XDG_CONFIG_HOME": config}) as run:
    run.wait_for_window()
    pad = Pad(run)
    pad.send("attach")
    run.sleep(1.5)
    pad.press(START)
    at = wait_until(run, in_play, "play", 20)
    run.sleep(0.5)
    before = banana(picture(run, "before"))

    pad.send("axis %d 32767" % LEFT_X)
    run.sleep(0.4)
    pad.send("axis %d 0" % LEFT_X)
    run.sleep(0.2)
    at = picture(run, "stick_right")
    moved = banana(at)
    check(mean_x(moved) > mean_x(before) + 20, "the banana went from x %.0f to %.0f" % (mean_x(before), mean_x(moved)))
    resting = quib_rows(at)
    check(resting, "no quib resting on the banana")

    pad.send("button %d 1" % LEFT_SHOULDER)
    run.sleep(0.3)
    bent = banana(picture(run, "shoulder"))
    pad.send("button %d 0" % LEFT_SHOULDER)
    check(shape(bent) != shape(moved), "the left shoulder did not bend the banana")

    pad.press(BACK)
    run.sleep(1)
    check(in_play(picture(run, "back")), "Back, set to none, left the game")

    pad.send("detach")   # pulled out and plugged in again while the game runs
    run.sleep(0.5)
    pad.send("attach", "attach")  # and a second one: either plays
    run.sleep(1.0)
    pad.press(A)
    end = time.time() + 2  # a loaded machine shows the launch a little later
    while True:
        run.sleep(0.1)
        flying = quib_rows(picture(run, "launched"))
        if not flying or max(flying) < min(resting) - 8 or time.time() > end:
            break
    check(not flying or max(flying) < min(resting) - 8,
          "the quib did not leave the banana: rows %r, at rest %r" % (sorted(set(flying)), sorted(set(resting))))

    # The first pad ends the game. Escape is read as a held key in the
    # frames of play: held past the pause after a lost quib.
    pad.send("use 0")
    pad.press(Y, hold=4)
    wait_until(run, is_title, "title_again", 15)
    run.sleep(1)
    run.key("Escape")
    code = run.wait_exit(timeout=30)
    check(code == 0, "exit code %r:\n%s%s" % (code, run.stdout, run.stderr))

# The controls screen shows what the buttons do (G on it). A short tap, as
# short as a quick thumb makes it, counts every time.
with Run(program, play_dir) as run:
    run.wait_for_window()
    pad = Pad(run)
    pad.send("attach")
    run.sleep(1.5)
    run.key("c")
    run.sleep(0.5)
    run.key("g")
    run.sleep(0.5)
    at = picture(run, "pad_mapping")
    lit = sum(1 for y in range(55, 180) for x in range(168, 270) if sum(at(x, y)) > 300)
    check(lit > 300, "the controls screen shows no second column of pad buttons (%d lit pixels)" % lit)
    run.key("space", "Escape")
    run.sleep(1.0)
    check(is_title(picture(run, "title_after_controls")), "Escape did not leave the controls screen")
    pad.press(START, hold=0.03)
    wait_until(run, in_play, "tapped", 15)
    run.sleep(0.5)
    pad.press(BACK, hold=0.03)  # Escape in play: read as a held key once a frame
    wait_until(run, is_title, "tapped_back", 15)
    run.sleep(1)
    run.key("Escape")
    code = run.wait_exit(timeout=30)
    check(code == 0, "exit code %r after the taps:\n%s%s" % (code, run.stdout, run.stderr))

with Run(program, play_dir, args=["--no-gamepad"]) as run:
    run.wait_for_window()
    pad = Pad(run)
    pad.send("attach")
    run.sleep(0.5)
    pad.press(START)
    run.sleep(3)
    check(is_title(picture(run, "no_gamepad")), "the title went with --no-gamepad")
    run.key("Escape")
    code = run.wait_exit(timeout=30)
    check(code == 0, "exit code %r with --no-gamepad:\n%s%s" % (code, run.stdout, run.stderr))
    check("the game takes no controllers" in run.stderr, "the controllers were taken up:\n" + run.stderr)
shutil.rmtree(config)
print("ok")
