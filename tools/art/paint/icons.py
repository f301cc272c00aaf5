"""The quib, the eight gadget icons and Mr. Fizz."""
from .canvas import Pic


def disc(pic, cx, cy, r, c):
    for y in range(pic.h):
        for x in range(pic.w):
            if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                pic.set(x, y, c)


def quib():
    pic = Pic(7, 7)
    disc(pic, 3, 3, 3.2, 20)
    pic.set(2, 2, 255)
    return pic


def icon(kind):
    pic = Pic(13, 13)
    pic.box(0, 0, 13, 13, 150)
    pic.box(1, 1, 11, 11, 157)
    colours = [0, 68, 180, 36, 22, 100, 116, 84, 132]
    disc(pic, 6, 6, 3.5, colours[kind])
    return pic


def fizz():
    pic = Pic(27, 23)
    disc(pic, 13, 11, 10, 116)
    return pic
