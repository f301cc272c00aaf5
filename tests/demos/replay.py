"""Replays every checked-in demo, of every rules version, with --timedemo in
the play directory: each must end as recorded (every checkpoint, the final
state, screen and level file), with exit code 0, and say the rules version
it was recorded under (the demos without one in their name are rules 1). On
a mismatch the program names the first retrace that differs: a demo of an
older rules version must never go out of step; those of the newest are
recorded again with tools/demos/record.sh when the change is meant.

Every rules version has its four demos; those of rules 1 and 2 without a
suffix were played on the first release's levels and replay on the
retired level file FIRST that keeps them, and the newest version also has
its four on the
shipped levels as they are (a suffix such as -reordered when an older
version's demos of the same rules came first), which the server's tests
and others that need the shipped set use. encore-rules3.dem is a short game
on ENCORE as first released, which replays on the retired ENCORE-1.DAT."""
import os
import re
import struct
import subprocess
import sys
import tempfile

NEWEST_RULES = 3  # a new rules version adds its demos and raises this

KINDS = ("levels", "gadgets", "past80", "editor")
game, editor, play_dir, demo_dir = sys.argv[1:5]
failed = False


def level_file_digest(path):
    """The digest a demo keeps of a level file (FNV-1a of its length and bytes)."""
    with open(path, "rb") as f:
        data = f.read()
    value = 0xCBF29CE484222325
    for b in struct.pack("<Q", len(data)) + data:
        value = ((value ^ b) * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return value


def recorded_level_file(path):
    """The level file digest in a demo's header."""
    with open(path, "rb") as f:
        data = f.read(40)
    at = 10
    if data[8] >= 2:  # the rules version, a varint
        while data[at] & 0x80:
            at += 1
        at += 1
    return struct.unpack_from("<Q", data, at + 8)[0]


shipped = level_file_digest(os.path.join(play_dir, "BRAMBO.DAT"))
first = level_file_digest(os.path.join(play_dir, "levels", "retired", "FIRST.DAT"))
encore_1 = level_file_digest(os.path.join(play_dir, "levels", "retired", "ENCORE-1.DAT"))
names = sorted(n for n in os.listdir(demo_dir) if n.endswith(".dem"))
of = {}  # (kind, rules, level file digest) -> a demo's name
for name in names:
    found = re.fullmatch(r"([a-z0-9]+)(?:-rules(\d+))?(-[a-z]+)?\.dem", name)
    if found:
        of[found.group(1), int(found.group(2) or 1), recorded_level_file(os.path.join(demo_dir, name))] = name
for rules in range(1, NEWEST_RULES + 1):
    for kind in KINDS:
        wanted = [("the first release's levels", first)] if rules <= 2 else []
        if rules == NEWEST_RULES:
            wanted.append(("the shipped levels", shipped))
        for where, digest in wanted:
            if (kind, rules, digest) not in of:
                print("FAILED no demo of %s under rules %d on %s" % (kind, rules, where))
                failed = True
if ("encore", 3, encore_1) not in of:
    print("FAILED no demo of encore under rules 3 on the first release of ENCORE")
    failed = True
for name in names:
    program = editor if name.startswith("editor") else game
    found = re.search(r"-rules(\d+)(-[a-z]+)?\.dem$", name)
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
    demo = os.path.join(demo_dir, of.get(("levels", NEWEST_RULES, shipped), "levels.dem"))
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", XDG_DATA_HOME=os.path.join(elsewhere, "home"))
    for extra in ([], ["--data-dir", os.path.join(elsewhere, "given")]):
        run = subprocess.run([game] + extra + ["--timedemo", demo], cwd=elsewhere, capture_output=True, text=True,
                             env=env, timeout=240)
        last = run.stdout.strip().splitlines()[-1] if run.stdout.strip() else "(no output)"
        ok = run.returncode == 0 and last.endswith(", as recorded.")
        print(("ok     " if ok else "FAILED ") + "from elsewhere %s: %s" % (" ".join(extra), last))
        failed = failed or not ok
sys.exit(1 if failed else 0)
