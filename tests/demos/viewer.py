"""The replay viewer's keys, on the headless host's virtual clock: a pause
holds the whole state; at 8x a checkpoint comes 8 times sooner and the
replay still ends as recorded; Right skips 10 s of the run; a kept game is
shown from its start; T hands the run to the player, and the new demo it
records verifies."""
import glob
import os
import shutil
import subprocess
import sys
import tempfile

check_program, game, play_dir, demo_dir = sys.argv[1:5]
scratch = tempfile.mkdtemp()
failures = []


def check(ok, what):
    print(("ok     " if ok else "FAILED ") + what)
    if not ok:
        failures.append(what)


def run(*args, demo="levels.dem"):
    shutil.copy(os.path.join(demo_dir, demo), os.path.join(scratch, demo))
    demo = os.path.join(scratch, demo)
    done = subprocess.run([check_program, *args, demo], cwd=play_dir, capture_output=True, text=True, timeout=240)
    said = dict(line.split(" ", 1) for line in done.stderr.splitlines() if line.count(" ") == 1)
    return done, {k: int(v) for k, v in said.items() if v.isdigit()}


done, said = run("pause")
check(said.get("paused_digest_same") == 1 and said.get("paused_frames") == 0,
      "5 s of pause: the same state, no frame passed (%r)" % said)
check(done.returncode == 0 and done.stdout.strip().endswith(", as recorded."), "after the pause: as recorded")

times = {}
for presses in (0, 3):
    done, said = run("speed", str(presses))
    times[presses] = said.get("microseconds_to_3500", 0)
    check(done.returncode == 0 and done.stdout.strip().endswith(", as recorded."),
          "%d presses of +: the replay ends as recorded" % presses)
ratio = times[0] / times[3] if times[3] else 0
check(7.9 < ratio < 8.1, "at 8x frame 3500 comes %.3f times sooner (%r)" % (ratio, times))

done, said = run("skip")
frames = said.get("frames_after_skip_and_1_s", 0)
check(700 + 701 <= frames <= 700 + 701 + 72, "Right: 10 s skipped, then the usual pace (%d frames)" % frames)

# A kept game (the second of its run, recorded in the window) is shown from
# its start: what came before passes on the virtual clock.
done, said = run("end", demo="kept-rules2.dem")
check(done.returncode == 0 and done.stdout.strip().endswith(", as recorded."), "the kept game ends as recorded")
total = int(done.stdout.strip().split(": rules 2, ")[1].split()[0]) if ": rules 2, " in done.stdout else 0
shown = said.get("microseconds_at_end", 0) * 70.086 / 1e6
check(0 < shown < total * 0.75, "the kept game is shown from its start: %d of %d frames" % (shown, total))

done, said = run("takeover")
taken = glob.glob(os.path.join(scratch, "levels-taken*.dem"))
check(done.returncode == 0 and len(taken) == 1, "T: the program ends well with a new demo (%s)" % taken)
if taken:
    verified = subprocess.run([game, "--verify", taken[0]], cwd=play_dir, capture_output=True, text=True, timeout=240)
    check(verified.returncode == 0 and verified.stdout.strip().splitlines()[-1] == "verified",
          "the taken-over demo verifies: " + verified.stdout.strip().splitlines()[-1])
shutil.rmtree(scratch)
sys.exit(1 if failures else 0)
