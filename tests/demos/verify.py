"""--verify replays a demo without a window or a sound device and reports
what the run achieved: every checked-in demo verifies (exit 0, "verified"
last, the same figures as one JSON object with --json); a changed byte
anywhere is refused (exit 2); a run that goes out of step exits 1 with the
retrace named, in words and in the JSON object. A game on a level set
names its set, and finds it by its digest under another name."""
import json
import os
import shutil
import subprocess
import sys
import tempfile

game, editor, play_dir, demo_dir, recorder = sys.argv[1:6]
env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_AUDIODRIVER")}
scratch = tempfile.mkdtemp()
failures = []


def check(ok, what):
    print(("ok     " if ok else "FAILED ") + what)
    if not ok:
        failures.append(what)


def verify(program, demo, *options, cwd=play_dir):
    return subprocess.run([program, "--verify", *options, demo], cwd=cwd, capture_output=True, text=True, env=env,
                          timeout=240)


expected = {  # demo: rules, program, players (name, score, level, lives) of the last game, places taken
    "levels": (1, game, [("ANN", 1185, 4, 3)], []),
    "gadgets": (1, game, [("ANN", 925, 3, 0), ("BOB", 1035, 3, 0), ("CID", 800, 3, 0), ("DOT", 835, 3, 0)],
                [(6, "BOB", 1035), (8, "ANN", 925), (9, "DOT", 835)]),
    "editor": (1, editor, [], []),
    "levels-rules2": (2, game, [("ANN", 1225, 4, 3)], []),
    "gadgets-rules2": (2, game, [("ANN", 1110, 3, 0), ("BOB", 795, 3, 0), ("CID", 1010, 4, 0), ("DOT", 670, 3, 0)],
                       [(6, "ANN", 1110), (7, "CID", 1010), (10, "BOB", 795)]),
    "editor-rules2": (2, editor, [], []),
}
runs = [(name, rules, (program, players, places)) for name, (rules, program, players, places) in expected.items()]
# A game kept in demos/, the second of its run: the replay ends with it.
runs.append(("kept-rules2", 2, (game, [("PLAYER 1", 0, 1, 3)], [])))
for name, rules, (program, players, places) in runs:
    demo = os.path.join(demo_dir, name + ".dem")
    words = verify(program, demo)
    lines = words.stdout.strip().splitlines()
    check(words.returncode == 0 and lines[-1] == "verified", "%s: exit %d, last line %r" % (name, words.returncode,
                                                                                            lines[-1]))
    for p in players:
        check(any(p[0] in line and "score %d, level %d, lives %d" % p[1:] in line for line in lines),
              "%s: the report names %s" % (name, p))
    run = verify(program, demo, "--json")
    report = json.loads(run.stdout)  # exactly one object: anything else on stdout fails here
    check(run.returncode == 0 and report["verified"] and report["reason"] == "", name + ": the JSON says verified")
    check(report["program"] == ("editor" if program == editor else "game") and report["rules"] == rules and
          len(report["levels"]) == 16 and report["retraces"] > 0 and report["seconds"] > 0,
          name + ": program, rules, level digest, time")
    check([(p["name"], p["score"], p["level"], p["lives"]) for p in report["players"]] == players,
          name + ": players %r" % report["players"])
    check([(h["place"], h["name"], h["score"]) for h in report["halloffame"]] == places,
          name + ": hall of fame %r" % report["halloffame"])

good = open(os.path.join(demo_dir, "levels.dem"), "rb").read()
for at in [9, 30, len(good) // 3, len(good) // 2, len(good) - 30, len(good) - 1]:
    changed = bytearray(good)
    changed[at] ^= 0x01
    path = os.path.join(scratch, "changed.dem")
    open(path, "wb").write(changed)
    run = verify(game, path, "--json")
    report = json.loads(run.stdout)
    check(run.returncode == 2 and not report["verified"] and report["reason"],
          "byte %d changed: exit %d, %s" % (at, run.returncode, report["reason"]))

# Without one of the sound effects the game plays otherwise: out of step.
# (A copy of the game outside the build tree, which would lend it the
# build's effect.)
folder = os.path.join(scratch, "play")
shutil.copytree(play_dir, folder)
os.remove(os.path.join(folder, "boing.wav"))
game_elsewhere = os.path.join(scratch, "bramboberry")
shutil.copy(game, game_elsewhere)
words = verify(game_elsewhere, os.path.join(demo_dir, "levels.dem"), cwd=folder)
check(words.returncode == 1 and "went out of step at retrace" in words.stdout.strip().splitlines()[-1],
      "out of step: exit %d, %s" % (words.returncode, words.stdout.strip().splitlines()[-1]))
report = json.loads(verify(game_elsewhere, os.path.join(demo_dir, "levels.dem"), "--json", cwd=folder).stdout)
check(not report["verified"] and "out of step" in report["reason"], "out of step in JSON: " + report["reason"])

# A game on a set of five levels, to its end in the set's hall of fame.
folder = os.path.join(scratch, "sets")
shutil.copytree(play_dir, folder)
os.makedirs(os.path.join(folder, "levels"), exist_ok=True)
shipped_levels = open(os.path.join(folder, "BRAMBO.DAT"), "rb").read()
open(os.path.join(folder, "levels", "FIVE.DAT"), "wb").write(shipped_levels[:541 * 5])
shipped_hall = open(os.path.join(folder, "BRAMBO.HI"), "rb").read() if os.path.exists(
    os.path.join(folder, "BRAMBO.HI")) else None
set_demo = os.path.join(scratch, "set.dem")
subprocess.run([recorder, "set", set_demo, "FIVE"], cwd=folder, capture_output=True, timeout=240, check=True)
report = json.loads(verify(game, set_demo, "--json", cwd=folder).stdout)
check(report["verified"] and report["set"] == "FIVE" and report["halloffame"], "set: %r" % report)
check(os.path.exists(os.path.join(folder, "levels", "FIVE.HI")) and (None if not os.path.exists(
    os.path.join(folder, "BRAMBO.HI")) else open(os.path.join(folder, "BRAMBO.HI"), "rb").read()) == shipped_hall,
      "set: its own hall of fame, BRAMBO.HI as it was")
os.makedirs(os.path.join(folder, "demos"))
shutil.copy(set_demo, os.path.join(folder, "demos", "2026-12-25_1412_P1-ANN-510.dem"))
listed = subprocess.run([game, "--list-demos"], cwd=folder, capture_output=True, text=True, env=env, timeout=60)
check("  set FIVE  hall of fame" in listed.stdout, "--list-demos names the set: " + listed.stdout)
os.rename(os.path.join(folder, "levels", "FIVE.DAT"), os.path.join(folder, "levels", "RENAMED.DAT"))
report = json.loads(verify(game, set_demo, "--json", cwd=folder).stdout)
check(report["verified"] and report["set"] == "FIVE", "set found by its digest, named as played: %r" % report)
os.remove(os.path.join(folder, "levels", "RENAMED.DAT"))
run = verify(game, set_demo, "--json", cwd=folder)
check(run.returncode == 2 and "another level file" in json.loads(run.stdout)["reason"], "set missing: refused")

run = verify(game, os.path.join(scratch, "none.dem"), "--json")
check(run.returncode == 2 and "There is no demo" in json.loads(run.stdout)["reason"], "no such file: exit 2")
shutil.rmtree(scratch)
sys.exit(1 if failures else 0)
