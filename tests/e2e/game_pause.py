"""Pause: another window taking the focus pauses the game with "PAUSED"
over the picture; the game stands still, motion while paused is dropped,
a key resumes and the picture comes back exactly. The P key pauses in
play too."""

import ctypes
import os
import shutil
import sys

import harness
from harness import Run, check
from picture import banana, lit, quib_at_rest, shot, start_play

program, play_dir = sys.argv[1], sys.argv[2]
shots = os.environ.get("PAUSE_SHOTS")


def differing(a, b):
    return [(i // 3 % 320, i // 3 // 320) for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3]]


class OtherWindow:
    """Another X window, mapped and given the focus (as a click elsewhere on a desktop does)."""

    def __init__(self, run):
        x11 = harness._xlib()
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XCreateSimpleWindow.restype = ctypes.c_ulong
        x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + \
            [ctypes.c_uint] * 3 + [ctypes.c_ulong] * 2
        x11.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11 = x11
        self.display = x11.XOpenDisplay(run.display.encode())
        check(self.display, "cannot open display " + run.display)
        window = x11.XCreateSimpleWindow(self.display, x11.XDefaultRootWindow(self.display), 0, 0, 200, 100, 0, 0, 0)
        x11.XMapWindow(self.display, window)
        x11.XSync(self.display, 0)
        run._xdotool("windowfocus", "--sync", str(window))
        run.sleep(0.5)

    def close(self):
        self.x11.XCloseDisplay(self.display)


with Run(program, play_dir) as run:
    run.wait_for_window()
    run.sleep(1.5)
    before = start_play(run)

    other = OtherWindow(run)
    paused = shot(run, "paused")
    if shots:
        shutil.copy(run.path("paused.png"), shots)
    changed = differing(before, paused)
    check(changed and all(66 <= x <= 253 and 78 <= y <= 123 for x, y in changed),
          "losing the focus did not draw the paused panel alone: %d pixels changed" % len(changed))
    check(lit(paused, 77, 86, 243, 101) > 200, "no PAUSED text on the panel")

    # Back in the window, still paused: motion is dropped, a key resumes.
    run._xdotool("windowfocus", "--sync", run.window)
    run.sleep(0.5)
    run.mouse_move(200, 0)
    run.sleep(0.5)
    check(shot(run, "still") == paused, "the picture changed while paused")
    run.key("shift")
    run.sleep(0.5)
    resumed = shot(run, "resumed")
    check(resumed == before, "the picture did not come back as it was (%d pixels differ); banana %r, was %r"
          % (len(differing(before, resumed)), banana(resumed), banana(before)))

    # In flight, P pauses and nothing moves until a click.
    run.click(1)
    run.sleep(0.5)
    run.key("p")
    run.sleep(0.3)
    frozen = shot(run, "frozen")
    run.sleep(1.5)
    check(shot(run, "frozen2") == frozen and lit(frozen, 77, 86, 243, 101) > 200, "P did not pause play")
    run.click(1)
    run.sleep(1.0)
    check(lit(shot(run, "going"), 77, 86, 243, 101) < 200, "a click did not resume")
    other.close()
    code = run.quit_game()
    check(code == 0, "exit code %r:\n%s%s" % (code, run.stdout, run.stderr))
print("ok")
