"""The audio device stays open for the whole run: SDL's disk driver writes
one capture through the title, a game and the title again, as long as the
time played (a device closed and opened again would start the file anew),
with the title music at its start and again near its end."""

import array
import math
import sys
import time

from harness import Run, check

program, play_dir = sys.argv[1], sys.argv[2]
with Run(program, play_dir, env={"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": "capture.raw"}) as run:
    started = time.time()
    run.wait_for_window()
    shown = time.time()
    run.sleep(3)        # the title and its music
    run.key("p")        # a game
    run.sleep(4)
    run.click(1)        # the quib flies
    run.sleep(3)
    run.key("Escape")   # the game ends, the title opens again
    run.sleep(4)
    run.key("Escape")
    code = run.wait_exit(timeout=30)
    ended = time.time()
    check(code == 0, "exit code %r:\n%s%s" % (code, run.stdout, run.stderr))
    config = run.read_file("SOUND.CFG")
    rate = config[6] | config[7] << 8
    samples = array.array("h", run.read_file("capture.raw"))  # signed 16-bit stereo

seconds = len(samples) / 2 / rate
# The disk driver paces itself by sleeping a buffer's length, so a loaded
# machine writes a little less than the time played, never much more.
check(0.8 * (ended - shown) <= seconds <= 1.05 * (ended - started) + 0.5,
      "%.2f s of audio for %.2f s from the window to the end (%.2f s in all)"
      % (seconds, ended - shown, ended - started))


def rms(start, end):
    part = samples[int(start * rate) * 2:int(end * rate) * 2]
    return math.sqrt(sum(x * x for x in part) / max(1, len(part)))


check(rms(0.5, 2.5) > 300, "no title music at the start: rms %.0f" % rms(0.5, 2.5))
check(rms(seconds - 3.5, seconds - 1.5) > 300, "no title music near the end: rms %.0f" % rms(seconds - 3.5, seconds - 1.5))
print("ok: %.2f s of audio for %.2f s from the window to the end" % (seconds, ended - shown))
