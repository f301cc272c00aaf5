"""The 121 berry pictures, 13 x 13: rows 1-3 the berries of the eleven
colours tumbling as they fall, rows 4-10 their burst, row 11 its last,
faintest frame."""
import math
from .canvas import Pic

# Picture column p shows berry kind p - 1 (column 1 kind 11). Each colour
# is a list of palette entries from the highlight down to the deepest shade.
COLOURS = {
    1: [255, 48, 33, 35, 37, 39, 41, 43, 45],          # red
    2: [255, 56, 57, 58, 59, 60, 61, 62, 63],          # orange
    3: [255, 64, 66, 68, 70, 72, 74, 76, 78],          # yellow
    4: [255, 80, 81, 82, 83, 84, 85, 86, 87],          # lime
    5: [255, 88, 97, 99, 101, 103, 105, 107, 109],     # green
    6: [255, 112, 114, 116, 118, 120, 122, 124, 126],  # cyan
    7: [255, 136, 140, 145, 148, 150, 152, 154, 156],  # blue
    8: [255, 160, 163, 165, 167, 169, 171, 173, 175],  # violet
    9: [255, 176, 178, 180, 182, 184, 186, 188, 190],  # magenta
    10: [255, 48, 49, 50, 51, 52, 53, 54, 55],         # pink
    11: [255, 16, 18, 20, 22, 24, 26, 28, 30],         # silver
}


def colour_of_column(p):
    return COLOURS[11 if p == 1 else p - 1]


def berry(ramp, frame):
    pic = Pic(13, 13)
    cx, cy, r = 6.0, 6.5, 5.2
    for y in range(13):
        for x in range(13):
            dx, dy = (x - cx) / r, (y - cy) / r
            d2 = dx * dx + dy * dy
            if d2 > 1.0:
                continue
            dz = math.sqrt(1 - d2)
            light = max(0.0, -0.5 * dx - 0.6 * dy + 0.62 * dz)
            shade = int((1 - light) * 7.99)
            pic.set(x, y, ramp[1 + min(7, shade)])
    pic.set(4, 4, ramp[0])
    return pic


def burst(ramp, frame):
    pic = Pic(13, 13)
    n = frame - 3
    for k in range(8):
        a = k * math.pi / 4 + n * 0.2
        x = int(6 + math.cos(a) * (n * 0.8))
        y = int(6 + math.sin(a) * (n * 0.8))
        pic.set(x, y, ramp[min(8, 1 + n)])
    return pic


def all_pictures():
    pics = []
    for q in range(1, 12):
        for p in range(1, 12):
            ramp = colour_of_column(p)
            pics.append(berry(ramp, q) if q <= 3 else burst(ramp, q))
    return pics
