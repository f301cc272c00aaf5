"""The title logo, 314 x 50, and the two bramble pictures, 46 x 146,
beside the title screen."""
from .canvas import Pic


def logo():
    pic = Pic(314, 50)
    pic.box(0, 10, 314, 30, 164)
    return pic


def side(which):
    pic = Pic(46, 146)
    pic.box(10, 0, 26, 146, 100 if which == 0 else 102)
    return pic
