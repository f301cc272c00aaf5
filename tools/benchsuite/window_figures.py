"""The real programs' figures in their windows under Xvfb: CPU on the title
screen, in a key wait and in play, the time from the start of the process
to its first shown picture, and the peak memory of game and leveledit,
also with SDL told to use its software renderer from the start.

    window_figures.py game leveledit play_dir seconds

CPU is utime + stime of the whole process (audio thread included, on SDL's
dummy audio driver, which mixes as a sound card would) over wall time, from
/proc; peak memory is VmHWM. The first shown picture is the first time the
window's area of the (black) screen holds a pixel that is not black.
"""

import ctypes
import ctypes.util
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "e2e"))
from harness import SCREEN_H, SCREEN_W, Run, check

game, leveledit, play_dir = (os.path.abspath(a) for a in sys.argv[1:4])
seconds = float(sys.argv[4])
TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime, stime


def peak_mib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return float("nan")


def cpu_percent(run, drive=None):
    """CPU of the program over 'seconds', while 'drive' (if any) plays it."""
    pid = run.process.pid
    wall, cpu = time.monotonic(), cpu_seconds(pid)
    step = 0
    while time.monotonic() - wall < seconds:
        if drive:
            drive(step)
            step += 1
        time.sleep(0.05)
    return 100 * (cpu_seconds(pid) - cpu) / (time.monotonic() - wall)


class Screen:
    """Reads the middle of the virtual screen through Xlib, where the window opens."""

    class XImage(ctypes.Structure):
        _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                    ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                    ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                    ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                    ("bits_per_pixel", ctypes.c_int)]

    def __init__(self, display):
        x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XGetImage.restype = ctypes.POINTER(self.XImage)
        x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                  ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x11.XFree.argtypes = [ctypes.c_void_p]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.x11 = x11
        self.display = x11.XOpenDisplay(display.encode())
        check(self.display, "cannot open display " + display)
        self.root = x11.XDefaultRootWindow(self.display)

    def shows_picture(self):
        w, h = SCREEN_W * 3 // 4, SCREEN_H * 3 // 4
        image = self.x11.XGetImage(self.display, self.root, (SCREEN_W - w) // 2, (SCREEN_H - h) // 2, w, h,
                                   ctypes.c_ulong(-1).value, 2)  # all planes, ZPixmap
        data = ctypes.string_at(image.contents.data, image.contents.bytes_per_line * image.contents.height)
        self.x11.XFree(image.contents.data)
        self.x11.XFree(image)
        return data.count(0) != len(data)

    def close(self):
        self.x11.XCloseDisplay(self.display)


def first_picture_ms(run, program, args=()):
    """Starts the program on the run's display and times its first shown picture."""
    screen = Screen(run.display)
    check(not screen.shows_picture(), "the screen is not black before the start")
    env = dict(os.environ, DISPLAY=run.display, SDL_AUDIODRIVER="dummy")
    start = time.perf_counter()
    process = subprocess.Popen([program] + list(args), cwd=run.dir, env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        while not screen.shows_picture():
            check(process.poll() is None, program + " ended before it showed a picture")
            check(time.perf_counter() - start < 10, program + " showed no picture within 10 s")
        return (time.perf_counter() - start) * 1000
    finally:
        process.kill()
        process.wait()
        screen.close()
        time.sleep(0.3)  # the window is gone from the screen


def first_pictures(run, program, args=(), tries=5):
    times = sorted(first_picture_ms(run, program, args) for _ in range(tries))
    return "median %.0f ms (%.0f to %.0f ms over %d starts)" % (statistics.median(times), times[0], times[-1], tries)


figures = []
with Run(game, play_dir) as run:
    run.wait_for_window()
    run.sleep(2)
    figures.append(("CPU on the title screen (animation and music)", "%.1f %% of one core" % cpu_percent(run)))
    run.key("g")  # the first instructions page waits for a key over the music
    run.sleep(2)
    figures.append(("CPU in a key wait (instructions page)", "%.1f %% of one core" % cpu_percent(run)))
    for _ in range(3):
        run.key("x")
        run.sleep(1.0)
    run.sleep(1.5)
    run.key("p")
    run.sleep(5)  # the level's introduction

    # One launch: after a lost life the quib rests on the banana, so the
    # turn goes on in play however long the measurement takes.
    def play(step):
        run.mouse_to(70 + step * 7 % 240, 100)
        if step == 0:
            run.click(1)

    figures.append(("CPU in play (mouse moving, quib launched)", "%.1f %% of one core" % cpu_percent(run, play)))
    figures.append(("peak memory of game", "%.1f MiB" % peak_mib(run.process.pid)))
    check(run.quit_game() == 0, "the game did not quit cleanly:\n" + run.stdout + run.stderr)
    figures.append(("first shown picture of game", first_pictures(run, game)))
    figures.append(("first shown picture of leveledit", first_pictures(run, leveledit)))

with Run(leveledit, play_dir) as run:
    run.wait_for_window()
    run.sleep(1)
    figures.append(("CPU of leveledit waiting for input", "%.1f %% of one core" % cpu_percent(run)))
    for step in range(20):
        run.mouse_to(70 + step * 12, 20 + step * 6)
        run.click(1 if step % 2 else 3)
    run.key("l")
    run.sleep(0.3)
    run.type("30")
    run.key("Return")
    run.sleep(0.5)
    figures.append(("peak memory of leveledit", "%.1f MiB" % peak_mib(run.process.pid)))
    run.key("Escape")
    check(run.wait_exit(timeout=30) == 0, "leveledit did not quit cleanly:\n" + run.stdout + run.stderr)

# The same programs told to use SDL's software renderer from the start:
# what the first, OpenGL, renderer costs shows as the difference.
for program in (game, leveledit):
    software = ["SDL_RENDER_DRIVER=software", "SDL_FRAMEBUFFER_ACCELERATION=0", program]
    name = os.path.basename(program)
    with Run("/usr/bin/env", play_dir, args=software) as run:
        run.wait_for_window()
        run.sleep(3)
        figures.append(("peak memory of %s at its first screen, no OpenGL" % name,
                        "%.1f MiB" % peak_mib(run.process.pid)))
        run.process.kill()
        run.process.wait()
        run.sleep(0.3)
        figures.append(("first shown picture of %s, no OpenGL" % name,
                        first_pictures(run, "/usr/bin/env", software)))

for name, value in figures:
    print("%-58s %s" % (name + ":", value))
