"""Replays every checked-in demo, of every rules version, with --timedemo in
the play directory: each must end as recorded (every checkpoint, the final
state, screen and level file), with exit code 0, and say the rules version
it was recorded under (the demos without one in their name are rules 1). On
a mismatch the program names the first retrace that differs: a demo of an
older rules version must never go out of step; those of the newest are
recorded again with tools/demos/record.sh when the change is meant."""
import os
import re
import subprocess
import sys
import tempfile

NEWEST_RULES = 3  # a new rules version adds its demos and raises this

game, editor, play_dir, demo_dir = sys.argv[1:5]
failed = False
names = sorted(n for n in os.listdir(demo_dir) if n.endswith(".dem"))
for rules in range(1, NEWEST_RULES + 1):
    for kind in ("levels", "gadgets", "past80", "editor"):
        if (kind + ".dem" if rules == 1 else "%s-rules%d.dem" % (kind, rules)) not in names:
            print("FAILED no demo of %s under rules %d" % (kind, rules))
            failed = True
for name in names:
    program = editor if name.startswith("editor") else game
    found = re.search(r"-rules(\d+)\.dem$", name)
    rules = found.group(1) if found else "1"
    demo = os.path.join(demo_dir, name)
    run = subprocess.run([program, "--timedemo", demo], cwd=play_dir, capture_output=True, text=True,
                         env=dict(os.environ, SDL_AUDIODRIVER="dummy"), timeout=240)
    last = run.stdout.strip().splitlines()[-1] if run.stdout.strip() else "(no output)"
    ok = run.returncode == 0 and last.endswith(", as recorded.") and (": rules %s, " % rules) in last
    print(("ok     " if ok else "FAILED ") + last)
    if not ok:
        failed = True
        print(run.stdout[-2000:], run.stderr[-2000:])
# Run from anywhere else (the README's example runs from the project's
# root), the programs of the build tree find the data the build made for
# them, in a data directory of the player's own or the one given.
with tempfile.TemporaryDirectory() as elsewhere:
    demo = os.path.join(demo_dir, "levels-rules%d.dem" % NEWEST_RULES)
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", XDG_DATA_HOME=os.path.join(elsewhere, "home"))
    for extra in ([], ["--data-dir", os.path.join(elsewhere, "given")]):
        run = subprocess.run([game] + extra + ["--timedemo", demo], cwd=elsewhere, capture_output=True, text=True,
                             env=env, timeout=240)
        last = run.stdout.strip().splitlines()[-1] if run.stdout.strip() else "(no output)"
        ok = run.returncode == 0 and last.endswith(", as recorded.")
        print(("ok     " if ok else "FAILED ") + "from elsewhere %s: %s" % (" ".join(extra), last))
        failed = failed or not ok
sys.exit(1 if failed else 0)
