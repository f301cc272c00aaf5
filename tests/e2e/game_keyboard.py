"""Keyboard-only play clears level 1: with no mouse at all, Space launches
the quib and A and D steer the banana under it (a small autopilot here
watches the window through the X server), until the panel shows level 2
(the berries all gone, or the banana tired)."""

import ctypes
import ctypes.util
import sys
import time

from harness import Run, check
from picture import in_play, rgb, shot, start_play

program, play_dir = sys.argv[1], sys.argv[2]


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class Screen:
    """The window's picture grabbed straight from the X server, fast enough to steer by."""

    def __init__(self, run):
        self.x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
        self.xtst = ctypes.cdll.LoadLibrary(ctypes.util.find_library("Xtst"))
        x11 = self.x11
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XGetImage.restype = ctypes.POINTER(XImage)
        x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                  ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x11.XGetSubImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                     ctypes.c_uint, ctypes.c_ulong, ctypes.c_int, ctypes.POINTER(XImage),
                                     ctypes.c_int, ctypes.c_int]
        x11.XStringToKeysym.restype = ctypes.c_ulong
        x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.display = x11.XOpenDisplay(run.display.encode())
        self.root = x11.XDefaultRootWindow(self.display)
        self.left, self.top, self.width, self.height = run.picture_area()
        self.image = x11.XGetImage(self.display, self.root, self.left, self.top, self.width, self.height,
                                   0xFFFFFFFF, 2)
        self.held = {}

    def grab(self):
        self.x11.XGetSubImage(self.display, self.root, self.left, self.top, self.width, self.height, 0xFFFFFFFF, 2,
                              self.image, 0, 0)
        image = self.image.contents
        return ctypes.string_at(image.data, image.bytes_per_line * image.height), image.bytes_per_line

    def pixel(self, data, stride, x, y):
        """Pixel (x, y) of the 320x200 picture as (r, g, b)."""
        at = int((y + 0.5) * self.height / 200) * stride + int((x + 0.5) * self.width / 320) * 4
        return data[at + 2], data[at + 1], data[at]

    def key(self, name, down):
        if self.held.get(name) == down:
            return
        self.held[name] = down
        code = self.x11.XKeysymToKeycode(self.display, self.x11.XStringToKeysym(name.encode()))
        self.xtst.XTestFakeKeyEvent(self.display, code, 1 if down else 0, 0)
        self.x11.XFlush(self.display)


def quib_x(screen, data, stride):
    """The middle of the grey quib in the field, or None."""
    xs = []
    for y in range(20, 180, 2):
        for x in range(62, 318, 2):
            r, g, b = screen.pixel(data, stride, x, y)
            if r == g == b and r >= 80:
                xs.append(x)
    return sum(xs) / len(xs) if xs else None


def banana_middle(screen, data, stride):
    xs = [x for x in range(61, 319) if sum(screen.pixel(data, stride, x, 186)) > 60]
    return (min(xs) + max(xs)) / 2 if xs else None


def level_box(raw):
    return [rgb(raw, x, y) for y in range(100, 120) for x in range(2, 54)]


with Run(program, play_dir) as run:
    run.wait_for_window()
    run.sleep(1.5)
    first = level_box(start_play(run))
    screen = Screen(run)
    end = time.time() + 420
    cleared = False
    checked = time.time()
    while time.time() < end and not cleared:
        data, stride = screen.grab()
        quib, middle = quib_x(screen, data, stride), banana_middle(screen, data, stride)
        if quib is not None and middle is not None:
            screen.key("a", quib < middle - 5)
            screen.key("d", quib > middle + 5)
        else:
            screen.key("a", False)
            screen.key("d", False)
        screen.key("space", not screen.held.get("space"))  # a press every other look launches a resting quib
        time.sleep(0.01)
        if time.time() - checked > 2:
            checked = time.time()
            raw = shot(run, "progress")
            check(in_play(raw) or run.process.poll() is None, "the game ended")
            cleared = in_play(raw) and level_box(raw) != first
    if cleared:
        shot(run, "cleared")
    for name in ("a", "d", "space"):
        screen.key(name, False)
    check(cleared, "level 1 was not cleared with the keyboard alone in seven minutes")
    code = run.quit_game()
    check(code == 0, "exit code %r:\n%s%s" % (code, run.stdout, run.stderr))
print("ok")
