"""Plain `xdotool click`s, press and release sent at once as a touchpad tap
sends them: one on the title screen starts a game, one in play launches the
quib from the banana."""

import sys

from harness import Run, check
from picture import in_play, lit, quib_at_rest, shot, wait_until

program, play_dir = sys.argv[1], sys.argv[2]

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
