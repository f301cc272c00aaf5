"""The real programs' figures in their windows under Xvfb: CPU on the title
screen at four window sizes, in a key wait and in play (banana still, and
moving), the time from a mouse motion to the moved banana on the X
server's screen, the time from the start of the process to its first shown
picture, and the peak memory of game and leveledit, also with SDL told to
use its software renderer from the start.

    window_figures.py game leveledit play_dir seconds

CPU is the run time of all threads (/proc schedstat) over wall time, of the whole program (audio
thread included, on SDL's dummy audio driver, which mixes as a sound card
would) and of the X server, which copies every picture the program sends;
each figure is the median of three rounds of a third of 'seconds', with the
lowest and highest round. Peak memory is VmHWM. The first shown picture is
the first time the window's area of the (black) screen holds a pixel that
is not black.
"""

import ctypes
import ctypes.util
import os
import random
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "e2e"))
from harness import SCREEN_H, SCREEN_W, Run, check

game, leveledit, play_dir = (os.path.abspath(a) for a in sys.argv[1:4])
seconds = float(sys.argv[4])
BIG_SCREEN = (3840, 2400)  # room for every window size measured


def cpu_seconds(pid):
    """CPU time of all the threads of a process, to the nanosecond (the first field of schedstat)."""
    total = 0
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/schedstat" % (pid, task)) as f:
                total += int(f.read().split()[0])
        except FileNotFoundError:  # a thread that ended
            pass
    return total / 1e9


def peak_mib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return float("nan")


def cpu_round(run, length, drive):
    """CPU of the program and of its X server over 'length' seconds, as percentages of one core."""
    pids = (run.process.pid, run.xvfb.pid)
    wall, cpu = time.monotonic(), [cpu_seconds(pid) for pid in pids]
    step = 0
    while time.monotonic() - wall < length:
        if drive:
            drive(step)
            step += 1
        time.sleep(0.05)
    elapsed = time.monotonic() - wall
    return [100 * (cpu_seconds(pid) - before) / elapsed for pid, before in zip(pids, cpu)]


def cpu_figure(run, drive=None):
    """Three rounds: the median of the program, of the X server and of both, each with its range."""
    rounds = [cpu_round(run, seconds / 3, drive) for _ in range(3)]
    parts = []
    for name, values in (("game", [r[0] for r in rounds]), ("X server", [r[1] for r in rounds]),
                         ("both", [r[0] + r[1] for r in rounds])):
        parts.append("%s %.1f %% (%.1f-%.1f)" % (name, statistics.median(values), min(values), max(values)))
    return ", ".join(parts)


def place_window(run, width, height):
    """Moves the window to the top left corner of the screen at the given size (no window manager)."""
    run._xdotool("windowmove", run.window, "0", "0")
    run._xdotool("windowsize", run.window, str(width), str(height))
    run.sleep(1)


class Screen:
    """Reads the virtual screen through Xlib and moves the pointer through XTest."""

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
        x11.XFlush.argtypes = [ctypes.c_void_p]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        xtst = ctypes.cdll.LoadLibrary(ctypes.util.find_library("Xtst"))
        xtst.XTestFakeRelativeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
        self.x11, self.xtst = x11, xtst
        self.display = x11.XOpenDisplay(display.encode())
        check(self.display, "cannot open display " + display)
        self.root = x11.XDefaultRootWindow(self.display)

    def grab(self, x, y, w, h):
        image = self.x11.XGetImage(self.display, self.root, x, y, w, h, ctypes.c_ulong(-1).value, 2)  # ZPixmap
        data = ctypes.string_at(image.contents.data, image.contents.bytes_per_line * image.contents.height)
        self.x11.XFree(image.contents.data)
        self.x11.XFree(image)
        return data

    def shows_picture(self):
        w, h = SCREEN_W * 3 // 4, SCREEN_H * 3 // 4
        data = self.grab((SCREEN_W - w) // 2, (SCREEN_H - h) // 2, w, h)
        return data.count(0) != len(data)

    def move_pointer(self, dx, dy):
        self.xtst.XTestFakeRelativeMotionEvent(self.display, dx, dy, 0)
        self.x11.XFlush(self.display)

    def close(self):
        self.x11.XCloseDisplay(self.display)


def motion_to_screen(run, samples=300):
    """Times from a relative mouse motion (XTest) to the moved banana on the X server's screen,
    with the window at 960 x 720 and the quib resting on the banana."""
    screen = Screen(run.display)
    values = run._window_geometry()
    band = (int(values["X"]) + 183, int(values["Y"]) + 684, 768, 4)  # picture row 190, columns 61 to 316
    times = []
    try:
        for i in range(samples):
            time.sleep(random.uniform(0.05, 0.1))  # at any point of the frame
            before = screen.grab(*band)
            start = time.perf_counter()
            screen.move_pointer(9 if i % 2 else -9, 0)  # 6 driver units, 3 picture pixels, to and fro
            while screen.grab(*band) == before:
                check(time.perf_counter() - start < 1, "the banana did not move within a second")
            times.append((time.perf_counter() - start) * 1000)
    finally:
        screen.close()
    times.sort()
    return "median %.1f ms, 90th percentile %.1f ms, max %.1f ms (%d motions)" % (
        statistics.median(times), times[len(times) * 9 // 10], times[-1], len(times))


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
with Run(game, play_dir, screen=BIG_SCREEN) as run:
    run.wait_for_window()
    run.sleep(2)
    for width, height in ((960, 720), (640, 480), (1920, 1440), BIG_SCREEN):
        place_window(run, width, height)
        figures.append(("CPU on the title screen at %d x %d" % (width, height), cpu_figure(run)))
    place_window(run, 960, 720)
    run.key("g")  # the first instructions page waits for a key over the music
    run.sleep(2)
    figures.append(("CPU in a key wait (instructions page)", cpu_figure(run)))
    check(run.quit_game() == 0, "the game did not quit cleanly:\n" + run.stdout + run.stderr)

with Run(game, play_dir) as run:
    run.wait_for_window()
    run.sleep(2)
    run.key("p")
    run.sleep(5)  # the level's introduction
    run.mouse_move(-2000, 0)  # the banana to the left end, then to the middle
    run.mouse_move(480, 0)
    run.sleep(1)
    figures.append(("CPU in play, banana still", cpu_figure(run)))
    figures.append(("mouse motion to the screen", motion_to_screen(run)))

    # One launch: after a lost life the quib rests on the banana, so the
    # turn goes on in play however long the measurement takes.
    def play(step):
        run.mouse_move(12 if step % 40 < 20 else -12, 0)  # the game follows relative motion
        if step == 0:
            run.click(1)

    figures.append(("CPU in play, mouse moving, quib launched", cpu_figure(run, play)))
    figures.append(("peak memory of game", "%.1f MiB" % peak_mib(run.process.pid)))
    check(run.quit_game() == 0, "the game did not quit cleanly:\n" + run.stdout + run.stderr)

with Run(leveledit, play_dir) as run:
    run.wait_for_window()
    run.sleep(1)
    figures.append(("CPU of leveledit waiting for input", cpu_figure(run)))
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
    run.sleep(0.3)  # the window is gone from the screen
    figures.append(("first shown picture of game", first_pictures(run, game)))
    figures.append(("first shown picture of leveledit", first_pictures(run, leveledit)))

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
    print("%-52s %s" % (name + ":", value))
