"""The status panel, 55 x 200, left of the play field."""
from .canvas import Pic


def picture():
    pic = Pic(55, 200, 157)
    for y in (14, 44, 74, 104):
        pic.box(3, y, 51, 16, 28)
    pic.box(1, 158, 47, 34, 0)
    return pic
