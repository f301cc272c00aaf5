"""Replays every checked-in demo with --timedemo in the play directory: each
must end as recorded (every checkpoint, the final state, screen and level
file), with exit code 0. On a mismatch the program names the first retrace
that differs; re-record with tools/demos/record.sh when the change is meant."""
import os
import subprocess
import sys

game, editor, play_dir, demo_dir = sys.argv[1:5]
failed = False
for name, program in [("levels", game), ("gadgets", game), ("past80", game), ("editor", editor)]:
    demo = os.path.join(demo_dir, name + ".dem")
    run = subprocess.run([program, "--timedemo", demo], cwd=play_dir, capture_output=True, text=True,
                         env=dict(os.environ, SDL_AUDIODRIVER="dummy"), timeout=240)
    last = run.stdout.strip().splitlines()[-1] if run.stdout.strip() else "(no output)"
    ok = run.returncode == 0 and last.endswith(", as recorded.")
    print(("ok     " if ok else "FAILED ") + last)
    if not ok:
        failed = True
        print(run.stdout[-2000:], run.stderr[-2000:])
sys.exit(1 if failed else 0)
