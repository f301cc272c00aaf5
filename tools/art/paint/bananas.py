"""The fifteen bananas: normal 41 x 13, stretched 82 x 13, laser 41 x 13,
each in bends 1 (nearly flat) to 5 (strongly curved)."""
from .canvas import Pic


def picture(look, bend):
    w = 82 if look == 1 else 41
    pic = Pic(w, 13)
    rise = 2 * bend
    for x in range(w):
        t = (x - (w - 1) / 2) / ((w - 1) / 2)
        bottom = 12 - rise * (1 - t * t)
        thick = 1 + 4 * (1 - t * t)
        for y in range(13):
            if bottom - thick <= y <= bottom:
                pic.set(x, y, 180 if look == 2 and y < bottom - thick + 1 else 68)
    return pic
