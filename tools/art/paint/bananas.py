"""The fifteen bananas: normal 41 x 13, stretched 82 x 13 and the armed
laser look 41 x 13, each in bends 1 (nearly flat) to 5 (strongly curved).
Both ends always reach the picture's bottom row."""
from .canvas import Pic

PEEL = [64, 65, 236, 236, 235, 235, 234, 62]   # top edge to underside
TIP = [213, 216, 219]
METAL = [16, 18, 21, 24, 27]
BEAM = [255, 176, 180]
RISE = {1: 1.2, 2: 2.6, 3: 4.0, 4: 5.5, 5: 7.0}
GUNS = (16, 23)  # the laser shot leaves from these columns


def picture(look, bend):
    w = 82 if look == 1 else 41
    pic = Pic(w, 13)
    half = (w - 1) / 2
    rise = RISE[bend]
    for x in range(w):
        t = (x - half) / half                 # -1 .. 1 along the banana
        arch = 1 - t * t
        bottom = 12.4 - rise * arch           # underside of the banana
        thick = 1.6 + 3.6 * arch ** 0.6       # fat in the middle, thin ends
        top = bottom - thick
        for y in range(13):
            if not top - 0.5 < y < bottom + 0.5:
                continue
            v = (y - top) / max(thick, 1e-6)  # 0 at the top edge, 1 beneath
            c = PEEL[min(7, max(0, int(v * 8)))]
            if abs(t) > 0.9:                  # the brown tips, stalk on the left
                c = TIP[min(2, int((abs(t) - 0.9) * 25))]
            if look == 2 and 0.2 < abs(t) < 0.34 or look == 2 and abs(t) < 0.06:
                c = METAL[min(4, int(v * 5))]  # clamps that hold the guns
            pic.set(x, min(12, int(y)), c)
    if look == 2:
        for gx in GUNS:
            # Each barrel sits on the banana's top edge with a glowing muzzle.
            t = (gx - half) / half
            top = int(12.4 - RISE[bend] * (1 - t * t) - (1.6 + 3.6 * (1 - t * t) ** 0.6) + 0.5)
            for x in (gx - 1, gx, gx + 1):
                for y in range(max(0, top - 1), top + 2):
                    pic.set(x, y, METAL[abs(x - gx) + (y - top + 1)])
            pic.set(gx, max(0, top - 2), BEAM[1])
            pic.set(gx, max(0, top - 1), BEAM[0])
    return pic
