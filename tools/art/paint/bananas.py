"""The fifteen bananas: normal 41 x 13, stretched 82 x 13 and the armed
laser look 41 x 13, each in bends 1 (nearly flat) to 5 (strongly curved).

Each lies as a bowl: both ends on the picture's top row, the middle lower
the more it is bent. The quib reads the picture as its surface, so the
bowl's lowest point sits where the rebound changes sides: a quib landing
right of column 18 (34 when stretched) is turned left, one landing left of
it is turned right, and the sides of the bowl then rise away from the way
the quib leaves instead of standing in it.

The catching bananas (rules 2 on) keep peel down to row 4 in every column.
A quib falls up to four rows a frame and strikes only where two of its
lowest samples lie on peel in one row: the ends, whose columns held peel on
different rows, let a quib over the last few columns through, and so did
the stretched banana's thin outer reaches."""
from .canvas import Pic

PEEL = [64, 65, 236, 236, 235, 235, 234, 61]   # top edge to underside
UNDERSIDE = 62
TIP = [213, 216, 219]      # the blunt left end, light to dark
STALK = [61, 62, 63, 213]  # the right end, from the peel to its cut
METAL = [16, 18, 21, 24, 27]
MUZZLE = 255
GUNS = (16, 23)  # the laser shot leaves from these columns
# Depth of the bowl's lowest point below the top row: the quib that
# strikes there is held at 170 + 2 x bend, just above it.
DEPTH = {1: 1.0, 2: 3.0, 3: 5.0, 4: 7.0, 5: 9.0}
STEEP = 1.5  # 2 would be a parabola, whose flat bottom is hard to read
CATCHING_ROWS = 5  # the catching bananas' peel reaches at least this deep


def along(w, x):
    """Where along the banana column x lies: -1 left end, 0 the lowest
    point, 1 right end."""
    a = 34 if w == 82 else 18
    return (x - a) / (a + 0.5) if x < a else (x - a) / (w - 0.5 - a)


def top_edge(w, bend, x):
    """The top row of column x: the bowl's surface as the quib meets it."""
    if x in (0, w - 1):
        return 0
    depth = DEPTH[bend] * (1 - abs(along(w, x)) ** STEEP)
    # A quib falling two rows a frame meets only every other row exactly
    # and sinks one row into the rest, where a wide step reads as a wall
    # on both of its sides. Odd rows get the wide steps, so that a quib in
    # step with them (one dropped from y 100, say) never sinks in.
    row = int(depth + 0.5)
    if row % 2 == 0 and abs(depth - row) >= 0.3:
        row = int(depth) | 1
    # Only the outermost pixels lie on the top row: a quib that meets the
    # banana with its last two columns then finds the inner one lower.
    return max(1, row)


def picture(look, bend, catching=False):
    w = 82 if look == 1 else 41
    pic = Pic(w, 13)
    for x in range(w):
        t = along(w, x)
        top = top_edge(w, bend, x)
        bottom = min(13, top + 2 + int(3.2 * (1 - t * t) ** 0.7 + 0.5))  # fat in the middle
        if catching:
            bottom = max(bottom, CATCHING_ROWS)
        rows = list(range(top, bottom))
        for y in rows:
            v = (y + 0.5 - top) / (bottom - top)  # 0 at the top edge, 1 beneath
            c = PEEL[min(7, int(v * 8))]
            if y == rows[-1] and len(rows) > 2:
                c = UNDERSIDE
            if t < -0.9:                           # the blunt brown tip
                c = TIP[min(2, int((-t - 0.9) * 30))]
            elif t > 0.84:                         # the stalk
                c = STALK[min(3, int((t - 0.84) * 25))]
            if look == 2 and (abs(x - GUNS[0]) <= 1 or abs(x - GUNS[1]) <= 1):
                c = METAL[min(4, int(v * 5))]      # the guns, set into the peel
            pic.set(x, y, c)
    if look == 2:
        for gx in GUNS:
            # Each barrel's muzzle glows in the top edge, flush with it, so
            # that the quib meets the same bowl as on the plain banana.
            pic.set(gx, top_edge(w, bend, gx), MUZZLE)
    return pic
