"""A demo recorded in the real window, driven by real keys, clicks and
mouse motion, replays as recorded: without a window as fast as it goes
(--timedemo), and again in the window (--playdemo), where Escape stops a
replay early and the program ends with exit code 0."""

import os
import subprocess
import sys

from harness import Run, check

program, play_dir = sys.argv[1], sys.argv[2]


def last_line(text):
    lines = text.strip().splitlines()
    return lines[-1] if lines else "(no output)"


with Run(program, play_dir, args=["--record", "run.dem"], keep_dir=True) as run:
    run.wait_for_window()
    run.sleep(2.0)
    run.key("p")
    run.sleep(3.0)
    run.tap(1)
    for _ in range(20):
        run.mouse_move(12, 0)
        run.sleep(0.03)
    run.key("Up")
    run.sleep(2.0)
    for _ in range(20):
        run.mouse_move(-12, 0)
        run.sleep(0.03)
    code = run.quit_game()
    check(code == 0, "recording: exit code %r\n%s%s" % (code, run.stdout, run.stderr))
    folder = run.dir
demo = os.path.join(folder, "run.dem")
check(os.path.getsize(demo) > 100, "the demo holds nothing")
settings = open(os.path.join(folder, "BRAMBO.INI"), "rb").read()

timed = subprocess.run([program, "--timedemo", demo], cwd=folder, capture_output=True, text=True, timeout=120,
                       env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
check(timed.returncode == 0 and last_line(timed.stdout).endswith(", as recorded."),
      "--timedemo: exit %d, %s" % (timed.returncode, last_line(timed.stdout)))

with Run(program, folder, args=["--playdemo", demo]) as replay:
    code = replay.wait_exit(timeout=120)
    check(code == 0 and last_line(replay.stdout).endswith(", as recorded."),
          "--playdemo: exit %r, %s" % (code, last_line(replay.stdout)))

with Run(program, folder, args=["--playdemo", demo]) as stopped:
    stopped.wait_for_window()
    stopped.sleep(2.0)
    stopped.key("Escape")
    code = stopped.wait_exit(timeout=30)
    check(code == 0, "a stopped replay: exit code %r" % code)
    check(stopped.read_file("BRAMBO.INI") == settings, "a replay changed the player's settings")
print("ok")
