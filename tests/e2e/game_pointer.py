"""Both kinds of pointer steer the banana: the desktop pointer placed with
`xdotool mousemove` (as tablets, touch screens and remote desktops place
it) takes the banana to its place over the picture, within the banana's
range; a mouse's relative motion moves it as before."""

import sys

from harness import Run, check
from picture import banana, shot, start_play

program, play_dir = sys.argv[1], sys.argv[2]


def left_end(run, name):
    run.sleep(0.8)  # at 8 pixels a frame the banana crosses the field in half a second
    found = banana(shot(run, name))
    check(found is not None, "no banana in " + name)
    return found[0]


with Run(program, play_dir) as run:
    run.wait_for_window()
    run.sleep(1.5)
    start_play(run)
    for x, expected in ((90, 90), (250, 250), (20, 60), (319, 278)):
        run.mouse_to(x, 150)
        at = left_end(run, "at%d" % x)
        check(abs(at - expected) <= 4, "the pointer at %d put the banana at %d, not %d" % (x, at, expected))
    run.mouse_to(200, 150)
    before = left_end(run, "before")
    run.mouse_move(-150, 0)  # a mouse's motion: 150 of the window's 960 pixels
    after = left_end(run, "after")
    check(abs((before - after) - 50) <= 6, "relative motion moved the banana from %d to %d" % (before, after))
    code = run.quit_game()
    check(code == 0, "exit code %r:\n%s%s" % (code, run.stdout, run.stderr))
print("ok")
