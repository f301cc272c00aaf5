"""End-to-end runs of the real programs in a virtual X display.

Use from a test script (any folder under tests/), registered with CTest:

    import os, sys
    sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
    from harness import Run

    with Run(program_path, play_dir, args=["/PLUNK"]) as run:
        run.wait_for_window()
        run.sleep(2.0)                # let a fade finish
        run.key("Escape")             # xdotool key names: Return, Up, F5, a ...
        run.type("HELLO")
        run.mouse_to(160, 100)        # a pixel of the 320x200 picture
        run.picture("title.png")      # that picture in a screenshot, RGB bytes
        run.click(1)                  # 1 left, 3 right
        run.tap(1)                    # press and release at once, as a touchpad does
        run.close_window()            # the window's close button
        run.screenshot("title.png")   # the whole virtual screen (ImageMagick)
        run.title(), run.icon()       # the window's title and icon (width, height, ARGB)
        run.pointer()                 # the desktop pointer, in screen pixels
        code = run.wait_exit(timeout=20)
        assert code == 0, run.stdout
        run.read_file("BRAMBO.INI")   # files left in the working directory

    # In CMakeLists.txt:
    #   add_test(NAME e2e_x COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/x.py
    #            $<TARGET_FILE:game> ${PLAY_DIR})
    #   set_tests_properties(e2e_x PROPERTIES LABELS e2e TIMEOUT 120)

Each Run has its own Xvfb server and a fresh temporary working directory
holding a copy of the play directory's data files (or only `files`, when
given: a list of names to copy). The program runs with SDL's dummy audio
driver unless `env` says otherwise (a dict of variables to add). The window
is 960x720 at the centre of a 1280x1024 screen (another size with
`screen=(width, height)`). check() prints what went wrong and exits non-zero.
"""

import ctypes
import ctypes.util
import os
import shutil
import subprocess
import sys
import tempfile
import time

WINDOW_TITLE = "Shooting Bramboberry"
SCREEN_W, SCREEN_H = 1280, 1024


def check(condition, message):
    if not condition:
        print("FAILED: " + message, file=sys.stderr)
        sys.exit(1)


def hall_of_fame(hi):
    """The ten "name@score" entries of a hall-of-fame file, and the bytes they took."""
    entries, i = [], 0
    for _ in range(10):
        key, i, entry = hi[i], i + 1, ""
        while True:
            c = chr(hi[i] ^ key)
            i += 1
            key = 0 if key == 254 else key + 1
            if c == "!":
                break
            entry += c
        entries.append(entry)
    return entries, i


def _xlib():
    """Xlib through ctypes, with the calls every user here makes."""
    x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return x11


class Run:
    def __init__(self, program, play_dir, args=(), files=None, keep_dir=False, env=None,
                 screen=(SCREEN_W, SCREEN_H)):
        self.program = os.path.abspath(program)
        self.env = env or {}
        self.screen = screen
        self.play_dir = play_dir
        self.args = list(args)
        self.files = files
        self.keep_dir = keep_dir
        self.stdout = ""
        self.stderr = ""
        self.exit_code = None
        self.window = None

    def __enter__(self):
        check(os.access(self.program, os.X_OK), "no program " + self.program)
        self.dir = tempfile.mkdtemp(prefix="brambo-e2e-")
        names = self.files if self.files is not None else os.listdir(self.play_dir)
        for name in names:
            source = os.path.join(self.play_dir, name)
            if os.path.isfile(source):
                shutil.copy(source, self.dir)
        self._out = open(os.path.join(self.dir, ".stdout"), "w+")
        self._err = open(os.path.join(self.dir, ".stderr"), "w+")
        self.process = None
        self._start_display()
        try:
            # The X and SDL libraries keep memory to the end; leaks in our own
            # code are the unit tests' business.
            asan = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS", ""), "detect_leaks=0"]))
            # The pad's settings come from the working directory, not the
            # home of whoever runs the tests.
            env = dict(os.environ, DISPLAY=self.display, SDL_AUDIODRIVER="dummy", ASAN_OPTIONS=asan,
                       XDG_CONFIG_HOME=self.dir)
            env.update(self.env)
            self.process = subprocess.Popen([self.program] + self.args, cwd=self.dir, env=env,
                                            stdout=self._out, stderr=self._err)
        except BaseException:
            self.__exit__()
            raise
        return self

    def __exit__(self, *exc):
        if self.process is not None and self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self._read_stdout()
        self._out.close()
        self._err.close()
        self.xvfb.terminate()
        self.xvfb.wait()
        if not self.keep_dir:
            shutil.rmtree(self.dir, ignore_errors=True)
        return False

    def _start_display(self):
        read_fd, write_fd = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "%dx%dx24" % self.screen,
             "-nolisten", "tcp"], pass_fds=(write_fd,), stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as pipe:
            number = pipe.readline().strip()
        check(number != "", "Xvfb did not start")
        self.display = ":" + number

    def _xdotool(self, *args):
        env = dict(os.environ, DISPLAY=self.display)
        return subprocess.run(["xdotool"] + list(args), env=env, capture_output=True, text=True).stdout

    def _read_stdout(self):
        for stream in (self._out, self._err):
            stream.flush()
            stream.seek(0)
        self.stdout = self._out.read()
        self.stderr = self._err.read()

    def sleep(self, seconds):
        time.sleep(seconds)

    def wait_for_window(self, timeout=20):
        end = time.time() + timeout
        while time.time() < end:
            check(self.process.poll() is None, "the program ended before its window opened:\n" + self.output())
            found = self._xdotool("search", "--name", WINDOW_TITLE).split()
            if found:
                self.window = found[0]
                self._xdotool("windowfocus", "--sync", self.window)
                time.sleep(0.5)  # input sent while the window settles can be lost
                return self.window
            time.sleep(0.1)
        check(False, "no window within %d s" % timeout)

    def key(self, *names, hold=0.08, delay=0.05):
        """Presses and releases keys one after the other, each held for a few
        frames: the game reads held keys once a frame."""
        for name in names:
            self._xdotool("keydown", name)
            time.sleep(hold)
            self._xdotool("keyup", name)
            time.sleep(delay)

    def type(self, text, delay=0.05):
        for char in text:
            self._xdotool("type", char)
            time.sleep(delay)

    def _window_geometry(self, timeout=5):
        # A loaded machine can answer before the new window has its geometry.
        end = time.time() + timeout
        while True:
            geometry = self._xdotool("getwindowgeometry", "--shell", self.window)
            values = dict(line.split("=") for line in geometry.split() if "=" in line)
            if "X" in values or time.time() > end:
                check("X" in values, "no geometry for window " + str(self.window))
                return values
            time.sleep(0.1)

    def picture_area(self):
        """Where the 4:3 picture is on the screen: left, top, width, height."""
        values = self._window_geometry()
        left, top = int(values["X"]), int(values["Y"])
        width, height = int(values["WIDTH"]), int(values["HEIGHT"])
        pw, ph = min(width, height * 4 // 3), min(height, width * 3 // 4)
        return left + (width - pw) // 2, top + (height - ph) // 2, pw, ph

    def screen_point(self, x, y):
        """The screen pixel at the middle of pixel (x, y) of the 320x200 picture."""
        left, top, pw, ph = self.picture_area()
        return int(left + (x + 0.5) * pw / 320), int(top + (y + 0.5) * ph / 200)

    def mouse_to(self, x, y):
        """Moves the desktop pointer to pixel (x, y) of the 320x200 picture."""
        self._xdotool("mousemove", *(str(v) for v in self.screen_point(x, y)))

    def picture(self, shot):
        """The 320x200 picture in a screenshot of the screen, as RGB bytes row by row."""
        left, top, pw, ph = self.picture_area()
        raw = subprocess.run(["convert", shot, "-crop", "%dx%d+%d+%d" % (pw, ph, left, top), "+repage", "-filter",
                              "point", "-resize", "320x200!", "-depth", "8", "rgb:-"],
                             capture_output=True, check=True).stdout
        check(len(raw) == 320 * 200 * 3, "unexpected picture size %d" % len(raw))
        return raw

    def mouse_move(self, dx, dy):
        self._xdotool("mousemove_relative", "--", str(dx), str(dy))

    def click(self, button=1, hold=0.1):
        """Presses and releases a button, held long enough for a program that polls once a frame."""
        self.button(button, True)
        time.sleep(hold)
        self.button(button, False)

    def tap(self, button=1):
        """A plain `xdotool click`: press and release sent together, as a touchpad tap does."""
        self._xdotool("click", str(button))

    def button(self, button, down):
        self._xdotool("mousedown" if down else "mouseup", str(button))

    def close_window(self):
        """Presses the window's close button (WM_DELETE_WINDOW, as a window manager sends it)."""
        x11 = _xlib()
        x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
        x11.XFlush.argtypes = [ctypes.c_void_p]

        class ClientMessage(ctypes.Structure):
            _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                        ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                        ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                        ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]

        display = x11.XOpenDisplay(self.display.encode())
        check(display, "cannot open display " + self.display)
        event = ClientMessage()
        event.type = 33  # ClientMessage
        event.window = int(self.window)
        event.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
        event.format = 32
        event.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
        x11.XSendEvent(display, int(self.window), 0, 0, ctypes.byref(event))
        x11.XFlush(display)
        x11.XCloseDisplay(display)

    def title(self):
        return self._xdotool("getwindowname", self.window).rstrip("\n")

    def pointer(self):
        """The desktop pointer's position on the screen."""
        values = dict(line.split("=") for line in self._xdotool("getmouselocation", "--shell").split() if "=" in line)
        return int(values["X"]), int(values["Y"])

    def icon(self):
        """The window's icon as (width, height, ARGB pixels), or None."""
        x11 = _xlib()
        x11.XGetWindowProperty.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long, ctypes.c_int,
            ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
            ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
        x11.XFree.argtypes = [ctypes.c_void_p]
        display = x11.XOpenDisplay(self.display.encode())
        check(display, "cannot open display " + self.display)
        kind, size = ctypes.c_ulong(), ctypes.c_int()
        count, left, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        x11.XGetWindowProperty(display, int(self.window), x11.XInternAtom(display, b"_NET_WM_ICON", 0), 0, 1 << 20,
                               0, 0, ctypes.byref(kind), ctypes.byref(size), ctypes.byref(count),
                               ctypes.byref(left), ctypes.byref(data))
        values = list(ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong))[:count.value]) if data.value else []
        if data.value:
            x11.XFree(data)
        x11.XCloseDisplay(display)
        if len(values) < 2:
            return None
        return values[0], values[1], [v & 0xFFFFFFFF for v in values[2:2 + values[0] * values[1]]]

    def screenshot(self, path):
        env = dict(os.environ, DISPLAY=self.display)
        subprocess.run(["import", "-window", "root", path], env=env, check=True)

    def quit_game(self, timeout=30):
        """Leaves the game from whatever screen is up: Escape held ends a game
        at its next frame of play, then Escape quits on the title screen.
        Returns the exit code."""
        self._xdotool("keydown", "Escape")
        time.sleep(2.5)
        self._xdotool("keyup", "Escape")
        for _ in range(3):
            time.sleep(2)
            if self.process.poll() is not None:
                break
            self.key("Escape")
        return self.wait_exit(timeout=timeout)

    def wait_exit(self, timeout=30):
        try:
            self.exit_code = self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            self._read_stdout()
            check(False, "the program did not end within %d s; its output:\n%s%s" % (timeout, self.stdout, self.stderr))
        self._read_stdout()
        return self.exit_code

    def output(self):
        self._read_stdout()
        return self.stdout

    def path(self, name):
        return os.path.join(self.dir, name)

    def read_file(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def exists(self, name):
        return os.path.exists(self.path(name))
