"""The fifteen bananas: normal 41 x 13, stretched 82 x 13 and the armed
laser look 41 x 13, each in bends 1 (nearly flat) to 5 (strongly curved).
Both ends always reach the picture's bottom row."""
from .canvas import Pic

PEEL = [64, 65, 236, 236, 235, 235, 234, 61]   # top edge to underside
UNDERSIDE = 62
TIP = [213, 216, 219]
METAL = [16, 18, 21, 24, 27]
MUZZLE = [255, 176]
RISE = {1: 1.0, 2: 2.2, 3: 3.5, 4: 4.9, 5: 6.3}
GUNS = (16, 23)  # the laser shot leaves from these columns


def outline(w, bend, x):
    """Top and underside of the banana at column x, in pixel rows."""
    half = (w - 1) / 2
    t = (x - half) / half                 # -1 .. 1 along the banana
    arch = 1 - t * t
    bottom = 12.95 - RISE[bend] * arch
    thick = 1.8 + 4.4 * arch ** 0.6       # fat in the middle, thin ends
    return t, bottom - thick, bottom


def picture(look, bend):
    w = 82 if look == 1 else 41
    pic = Pic(w, 13)
    for x in range(w):
        t, top, bottom = outline(w, bend, x)
        rows = [y for y in range(13) if top <= y + 0.5 <= bottom]
        for y in rows:
            v = (y + 0.5 - top) / (bottom - top)  # 0 at the top edge, 1 beneath
            c = PEEL[min(7, int(v * 8))]
            if y == rows[-1] and len(rows) > 2:
                c = UNDERSIDE
            if abs(t) > 0.88:                   # the brown tips
                c = TIP[min(2, int((abs(t) - 0.88) * 25))]
            if look == 2 and (0.2 < abs(t) < 0.34 or abs(t) < 0.06):
                c = METAL[min(4, int(v * 5))]   # clamps that hold the guns
            pic.set(x, y, c)
    if look == 2:
        for gx in GUNS:
            # Each barrel sits on the banana's top edge with a glowing muzzle.
            top = int(outline(w, bend, gx)[1] + 0.5)
            for x in (gx - 1, gx, gx + 1):
                for y in range(max(0, top - 1), top + 2):
                    pic.set(x, y, METAL[abs(x - gx) + (y - top + 1)])
            pic.set(gx, max(0, top - 2), MUZZLE[1])
            pic.set(gx, max(0, top - 1), MUZZLE[0])
    return pic
