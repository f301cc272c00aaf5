"""Plain `xdotool click`s, press and release sent at once as a touchpad tap
sends them: one on the title screen starts a game, one in play launches the
quib from the banana."""

import sys

from harness import Run, check

program, play_dir = sys.argv[1], sys.argv[2]


def rgb(raw, x, y):
    return tuple(raw[3 * (320 * y + x):3 * (320 * y + x) + 3])


def lit(raw, x0, y0, x1, y1):
    return sum(1 for y in range(y0, y1) for x in range(x0, x1) if sum(rgb(raw, x, y)) > 60)


def shot(run, name):
    path = run.path(name + ".png")
    run.screenshot(path)
    return run.picture(path)


def in_play(raw):  # the blue status panel at full brightness
    return sum(1 for y in range(0, 200, 4) for x in range(0, 60, 4) if rgb(raw, x, y)[2] > 150 and rgb(raw, x, y)[0] < 100) > 100


def wait_until(run, test, name, seconds):
    for attempt in range(int(seconds / 0.5)):
        raw = shot(run, "%s%02d" % (name, attempt))
        if test(raw):
            return raw
        run.sleep(0.5)
    return None


# The resting quib sits on the banana in rows 170 to 176 of the field (between
# the borders), where nothing else is drawn before the first berry falls.
def quib_at_rest(raw):
    return lit(raw, 61, 168, 319, 179) > 10


with Run(program, play_dir) as run:
    run.wait_for_window()
    run.sleep(1.5)
    run.mouse_to(160, 100)
    run.sleep(0.2)
    run.tap(1)
    resting = wait_until(run, lambda raw: in_play(raw) and quib_at_rest(raw), "play", 20)
    check(resting is not None, "a click on the title screen did not start a game with the quib on the banana")
    run.sleep(0.5)
    run.tap(1)
    run.sleep(0.3)
    flying = shot(run, "launched")
    check(not quib_at_rest(flying) and lit(flying, 61, 20, 319, 168) > lit(resting, 61, 20, 319, 168),
          "a click in play did not launch the quib")
    code = run.quit_game()
    check(code == 0, "exit code %r:\n%s%s" % (code, run.stdout, run.stderr))
print("ok")
