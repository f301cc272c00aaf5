"""Reading the 320x200 picture of the game's window in a screenshot, for
the end-to-end scripts of play."""

from harness import check


def rgb(raw, x, y):
    return tuple(raw[3 * (320 * y + x):3 * (320 * y + x) + 3])


def lit(raw, x0, y0, x1, y1):
    return sum(1 for y in range(y0, y1) for x in range(x0, x1) if sum(rgb(raw, x, y)) > 60)


def shot(run, name):
    path = run.path(name + ".png")
    run.screenshot(path)
    return run.picture(path)


def in_play(raw):
    """The blue status panel at full brightness."""
    return sum(1 for y in range(0, 200, 4) for x in range(0, 60, 4)
               if rgb(raw, x, y)[2] > 150 and rgb(raw, x, y)[0] < 100) > 100


def banana(raw):
    """The banana's left and right ends in its middle row, or None."""
    xs = [x for x in range(61, 319) if sum(rgb(raw, x, 186)) > 60]
    return (min(xs), max(xs)) if xs else None


def quib_at_rest(raw):
    """The resting quib in rows 170 to 176 of the field, where nothing else
    is drawn before the first berry falls."""
    return lit(raw, 61, 168, 319, 179) > 10


def wait_until(run, test, name, seconds):
    for attempt in range(int(seconds / 0.5)):
        raw = shot(run, "%s%02d" % (name, attempt))
        if test(raw):
            return raw
        run.sleep(0.5)
    return None


def start_play(run):
    """From the title screen into the first level, the quib on the banana."""
    run.key("p")
    raw = wait_until(run, lambda raw: in_play(raw) and quib_at_rest(raw) and banana(raw), "play", 20)
    check(raw is not None, "P on the title screen did not start a game")
    run.sleep(0.3)
    return shot(run, "playing")
