"""Demos whose records break the rules of a recorded run, their checksums
made right so that only the rules stand in the way: each is refused with
one line and exit code 2 before anything is replayed. Demos whose input
runs out while the program waits for a key end at once with exit code 1,
saying where."""
import os
import shutil
import subprocess
import sys
import tempfile

import demo_file
from demo_file import BUTTON, CHECKPOINT, KEY, MOVE, TO

game, editor, play_dir, demo_dir = sys.argv[1:5]
scratch = tempfile.mkdtemp()
failed = False


def demo(name):
    return demo_file.read(open(os.path.join(demo_dir, name), "rb").read())


def first(records, tag):
    return next(r for r in records if r["tag"] == tag)


def changed(name, change):
    header, records = demo(name)
    change(records)
    path = os.path.join(scratch, "%d.dem" % len(os.listdir(scratch)))
    with open(path, "wb") as f:
        f.write(demo_file.write(header, records))
    return path


def set_field(tag, field, value):
    return lambda records: first(records, tag).__setitem__(field, value)


def earlier_point(records):
    # two keys of one retrace, the second stamped before the first
    keys = [r for r in records if r["tag"] == KEY]
    later = next(b for a, b in zip(keys, keys[1:]) if a["retrace"] == b["retrace"] and a["point"] < b["point"])
    later["point"] = 0


def second_checkpoint_gone(records):
    records.remove([r for r in records if r["tag"] == CHECKPOINT][1])


def input_until(character):
    """Every input event after the release of the key typed as 'character' goes."""
    def change(records):
        keys = [r for r in records if r["tag"] == KEY]
        press = next(i for i, r in enumerate(keys) if r["b"] == ord(character))
        last = records.index(keys[press + 1])
        records[:] = records[: last + 1] + [r for r in records[last + 1 :] if r["tag"] > 5]
    return change


cases = [
    # name, program, demo, exit code, words in the last line
    ("mouse button 200", game, changed("levels.dem", set_field(BUTTON, "a", 200)), 2, "cannot deliver"),
    ("mouse button up or down 7", game, changed("levels.dem", set_field(BUTTON, "b", 7)), 2, "cannot deliver"),
    ("motion of 2^31", game, changed("levels.dem", set_field(MOVE, "a", 1 << 31)), 2, "cannot deliver"),
    ("motion of -2^40", game, changed("levels.dem", set_field(MOVE, "b", -(1 << 40))), 2, "cannot deliver"),
    ("motion of 32768", game, changed("past80-rules2.dem", set_field(MOVE, "a", 32768)), 2, "cannot deliver"),
    ("pointer placed at 99999", editor, changed("editor.dem", set_field(TO, "a", 99999)), 2, "cannot deliver"),
    ("scan code 7Fh", game, changed("levels.dem", set_field(KEY, "a", 0x7F)), 2, "cannot deliver"),
    ("a break code with a character", game, changed("gadgets.dem", lambda r: [k for k in r if k["tag"] == KEY][1].__setitem__("b", 65)),
     2, "cannot deliver"),
    ("stamps out of order", game, changed("gadgets-rules2.dem", earlier_point), 2, "stamped before"),
    ("a checkpoint left out", game, changed("levels-rules2.dem", second_checkpoint_gone), 2, "checkpoint out of its place"),
    ("input gone at the password entry", game, changed("gadgets.dem", input_until("l")), 1,
     "ran out of input at retrace 102"),
    ("input gone in the load dialog", editor, changed("editor-rules2.dem", input_until("l")), 1,
     "ran out of input at retrace 238"),
]
for name, program, path, code, words in cases:
    try:
        run = subprocess.run([program, "--timedemo", path], cwd=play_dir, capture_output=True, text=True,
                             env=dict(os.environ, SDL_AUDIODRIVER="dummy"), timeout=60)
        lines = run.stdout.strip().splitlines()
        ok = run.returncode == code and bool(lines) and words in lines[-1]
        if code == 2:
            ok = ok and len(lines) == 1
        said = "exit %d, %s" % (run.returncode, lines[-1] if lines else "no output")
    except subprocess.TimeoutExpired:
        ok, said = False, "still running after 60 s"
    print(("ok     " if ok else "FAILED ") + name + ": " + said)
    failed = failed or not ok
shutil.rmtree(scratch)
sys.exit(1 if failed else 0)
