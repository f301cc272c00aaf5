"""The real editor is killed (SIGKILL) at random moments after S: the level
file is always exactly the old one or the new one, whole. A last run lets
the save finish and must leave the new one."""

import os
import random
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
from harness import Run, check

leveledit, play_dir = sys.argv[1], sys.argv[2]
RECORD, COLUMNS, ROWS, LEVEL = 541, 18, 10, 21  # the editor starts on level 21


def cell_offset(column, row):
    return (LEVEL - 1) * RECORD + 1 + 3 * (row * COLUMNS + column)


old = open(os.path.join(play_dir, "BRAMBO.DAT"), "rb").read()
empty = [(c, r) for r in range(ROWS) for c in range(COLUMNS) if old[cell_offset(c, r)] == 0]
check(empty, "level %d needs an empty cell" % LEVEL)
column, row = empty[0]
# A left click paints the start selection: kind 1, EXPLODE, 1 hit.
new = bytearray(old)
new[cell_offset(column, row):cell_offset(column, row) + 3] = bytes([1, 1, 1])
new = bytes(new)

rng = random.Random(4711)
# The save follows S within a frame or two: the kills fall before, in and after it.
delays = [rng.uniform(0.0, 0.04) for _ in range(6)] + [1.5]
seen = []
for delay in delays:
    with Run(leveledit, play_dir, files=["BRAMBO.DAT"]) as edit:
        edit.wait_for_window()
        edit.mouse_to(66 + 14 * column + 6, 1 + 14 * row + 6)
        edit.sleep(0.2)
        edit.click(1)
        edit.sleep(0.3)
        # S goes out without waiting for xdotool, so that the kill can race it.
        key = subprocess.Popen(["xdotool", "key", "s"], env=dict(os.environ, DISPLAY=edit.display))
        time.sleep(delay)
        edit.process.send_signal(signal.SIGKILL)
        edit.process.wait()
        key.wait()  # no client of this display may outlive it
        data = edit.read_file("BRAMBO.DAT")
        check(data in (old, new), "after a kill %.0f ms after S: BRAMBO.DAT is neither the old nor the new file "
              "(%d bytes)" % (delay * 1000, len(data)))
        seen.append("new" if data == new else "old")
check(seen[-1] == "new", "the save that was let finish left the old file")
print("ok: " + ", ".join("%.0f ms %s" % (d * 1000, s) for d, s in zip(delays, seen)))
