"""The controls screen: C on the title opens it, Enter on a key's line
learns the next key pressed, Escape leaves and writes controls.txt; the
new key steers in the next run of the game, and the old one no longer
does. The first run's demo verifies for a user without controls.txt and
leaves that user without one."""

import os
import shutil
import subprocess
import sys
import tempfile

from harness import Run, check
from picture import banana, shot, start_play

program, play_dir = sys.argv[1], sys.argv[2]
shots = os.environ.get("CONTROLS_SHOTS")
config = tempfile.mkdtemp(prefix="brambo-controls-")


def controls_screen(run, name):
    run.key("c")
    run.sleep(1.0)
    raw = shot(run, name)
    lit = sum(1 for y in range(55, 195) for x in range(60, 270) if sum(raw[3 * (320 * y + x):3 * (320 * y + x) + 3]) > 300)
    check(lit > 800, "no controls screen after C (%d lit pixels)" % lit)
    return raw


def line(raw, number):
    """The picture of the value column of line 'number' of the screen."""
    return [raw[3 * (320 * y + x):3 * (320 * y + x) + 3] for y in range(55 + 10 * number, 65 + 10 * number)
            for x in range(180, 270)]


def steered(run, key):
    """How far the banana goes while 'key' is held for a moment."""
    before = banana(shot(run, "before_" + key))
    run.key(key, hold=0.4)
    run.sleep(0.5)
    after = banana(shot(run, "after_" + key))
    return after[0] - before[0]


env = {"XDG_CONFIG_HOME": config}
with Run(program, play_dir, env=env, args=["--record", "run.dem"]) as run:
    run.wait_for_window()
    run.sleep(1.5)
    first = controls_screen(run, "controls")
    if shots:
        shutil.copy(run.path("controls.png"), shots)
    run.key("Return")  # steer left
    run.sleep(0.3)
    run.key("j")
    run.sleep(0.5)
    learnt = shot(run, "learnt")
    check(line(learnt, 0) != line(first, 0), "the steer-left line did not change")
    run.key("Escape")
    run.sleep(1.0)
    saved = open(os.path.join(config, "bramboberry", "controls.txt")).read()
    check("steer-left = J\n" in saved, "controls.txt holds:\n" + saved)
    code = run.quit_game()
    check(code == 0, "exit code %r:\n%s%s" % (code, run.stdout, run.stderr))
    verifier = tempfile.mkdtemp(prefix="brambo-verifier-")
    verify = subprocess.run([program, "--verify", run.path("run.dem")], cwd=run.dir, capture_output=True, text=True,
                            env=dict(os.environ, SDL_AUDIODRIVER="dummy", XDG_CONFIG_HOME=verifier), timeout=120)
    check(verify.returncode == 0, "the run does not verify:\n" + verify.stdout + verify.stderr)
    check(os.listdir(verifier) == [], "the replay wrote the verifying user's files: %r" % os.listdir(verifier))
    shutil.rmtree(verifier)

with Run(program, play_dir, env=env) as run:
    run.wait_for_window()
    run.sleep(1.5)
    again = controls_screen(run, "controls_again")
    check(line(again, 0) == line(learnt, 0), "after a restart the controls screen shows another steer-left key")
    run.key("Escape")
    run.sleep(1.0)
    start_play(run)
    moved = steered(run, "j")
    check(moved < -20, "J, now steer-left, moved the banana by %d" % moved)
    unmoved = steered(run, "a")
    check(unmoved == 0, "A, no longer steer-left, moved the banana by %d" % unmoved)
    code = run.quit_game()
    check(code == 0, "exit code %r:\n%s%s" % (code, run.stdout, run.stderr))
shutil.rmtree(config)
print("ok")
