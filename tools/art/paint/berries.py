"""The 121 berry pictures, 13 x 13: rows 1-3 the berries of the eleven
colours tumbling as they fall, rows 4-10 their burst, from a splash to a
few specks, row 11 the faintest frame of all."""
import math
import random
from .canvas import Pic

# Picture column p shows berry kind p - 1 (column 1 kind 11). Each colour
# runs from its specular highlight down to its deepest shade.
COLOURS = {
    1: [255, 48, 32, 33, 35, 37, 39, 42, 45],            # red
    2: [255, 56, 57, 234, 234, 233, 233, 61, 62],        # orange
    3: [255, 64, 65, 235, 235, 235, 234, 76, 78],        # yellow
    4: [255, 80, 81, 82, 83, 84, 85, 86, 87],            # lime
    5: [255, 88, 91, 94, 98, 101, 104, 107, 110],        # green
    6: [255, 112, 114, 116, 118, 120, 122, 124, 126],    # cyan
    7: [255, 137, 139, 141, 144, 147, 150, 153, 156],    # blue
    8: [255, 160, 163, 249, 248, 170, 172, 173, 175],    # violet
    9: [255, 176, 178, 250, 251, 186, 187, 189, 190],    # magenta
    10: [255, 48, 49, 50, 51, 52, 53, 40, 44],           # pink
    11: [255, 16, 18, 20, 22, 24, 26, 28, 30],           # silver
}
LEAF = [90, 97, 100, 103, 106, 109]
LEAF_ON_GREEN = [80, 81, 83, 85, 86, 87]
STEM = [57, 60, 62, 63]

LIGHT = (-0.55, -0.65, 0.52)  # from the upper left, towards the viewer


def colour_of_column(p):
    return 11 if p == 1 else p - 1


def shade_sphere(nx, ny, nz):
    l = LIGHT[0] * nx + LIGHT[1] * ny + LIGHT[2] * nz
    n = math.sqrt(sum(v * v for v in LIGHT))
    return max(0.0, l / n)


def berry(kind, frame, size=13):
    """One berry; the stem and leaf turn a third of the way round per frame
    while the highlight stays put, so a falling berry seems to tumble.
    The title draws larger ones."""
    ramp = COLOURS[kind]
    leaf = LEAF_ON_GREEN if kind == 5 else LEAF
    pic = Pic(size, size)
    k = size / 13
    cx, cy, r = 6.0, 6.2, 4.9
    turn = (frame - 1) * 2 * math.pi / 3
    ca, sa = math.cos(turn), math.sin(turn)

    def part(x, y):
        x, y = (x + 0.5) / k - 0.5, (y + 0.5) / k - 0.5
        # Undo the turn to look the point up in the upright berry.
        dx, dy = x - cx, y - cy
        ux, uy = ca * dx + sa * dy, -sa * dx + ca * dy
        # Stem: a short stalk up from the top; leaf: an oval to its right.
        if -0.6 <= ux <= 0.6 and -6.3 <= uy <= -3.8:
            return ("stem", (uy + 6.3) / 2.5)
        lx, ly = ux - 2.0, uy + 4.6
        lx, ly = 0.8 * lx + 0.6 * ly, -0.6 * lx + 0.8 * ly
        if (lx / 2.4) ** 2 + (ly / 1.15) ** 2 <= 1.0:
            return ("leaf", ly / 1.15)
        d2 = (dx * dx + dy * dy) / (r * r)
        if d2 <= 1.0:
            nz = math.sqrt(1 - d2)
            return ("body", shade_sphere(dx / r, dy / r, nz))
        return None

    for y in range(size):
        for x in range(size):
            hits = {}
            for sy in range(4):
                for sx in range(4):
                    s = part(x + (sx + 0.5) / 4 - 0.5, y + (sy + 0.5) / 4 - 0.5)
                    if s:
                        hits.setdefault(s[0], []).append(s[1])
            if not hits:
                continue
            name = max(hits, key=lambda k: len(hits[k]) + (3 if k != "body" else 0))
            cover = sum(len(v) for v in hits.values()) / 16
            if cover < 0.4:
                continue
            v = sum(hits[name]) / len(hits[name])
            if name == "body":
                level = int((1 - v) * 7.6) + 1
                if cover < 0.8:
                    level += 1
                pic.set(x, y, ramp[min(8, max(1, level))])
            elif name == "leaf":
                pic.set(x, y, leaf[min(5, int((v + 1) * 2.6))])
            else:
                pic.set(x, y, STEM[min(3, int(v * 3))])
    # The gloss: a bright spot and its soft rim, upper left of the centre.
    hx, hy = int(4 * k), int(4 * k)
    pic.set(hx, hy, ramp[0])
    for x, y in ((hx + 1, hy), (hx, hy + 1)):
        if pic.get(x, y) in ramp[2:]:
            pic.set(x, y, ramp[1])
    # A glint of reflected light low on the right.
    gx = int(9 * k)
    if pic.get(gx, gx) in ramp:
        pic.set(gx, gx, ramp[4])
    return pic


def burst(kind, frame):
    """Frame 4 is the splash; by frame 10 a few specks are left, frame 11
    is fainter still."""
    ramp = COLOURS[kind]
    pic = Pic(13, 13)
    n = frame - 4                # 0 .. 7
    rnd = random.Random(kind * 31 + 7)
    drops = [(rnd.uniform(0, 2 * math.pi), rnd.uniform(0.7, 1.05), rnd.random()) for _ in range(16)]
    if n == 0:
        # The berry gives way: a splat with juice bursting out of it.
        lobes = rnd.uniform(0, 6)
        for y in range(13):
            for x in range(13):
                dx, dy = x - 6, y - 6.5
                a = math.atan2(dy, dx)
                edge = 3.4 + 1.7 * abs(math.sin(2.5 * a + lobes))
                d = math.hypot(dx, dy) / edge
                if d <= 1.0:
                    pic.set(x, y, ramp[min(8, 2 + int(d * 3) + (1 if dy > 1.5 else 0))])
        for a, speed, _ in drops[:8]:
            x, y = 6 + math.cos(a) * 6.0 * speed, 6.5 + math.sin(a) * 6.0 * speed
            pic.set(int(round(x)), int(round(y)), ramp[1])
        pic.set(4, 4, ramp[0])
        pic.set(5, 4, ramp[1])
        return pic
    reach = 3.0 + 0.45 * n         # how far the drops have flown
    fade = min(8, 1 + n)           # ramp step of the brightest drop
    count = max(3, 14 - 2 * (n - 1)) if n < 7 else 3
    drawn = 0
    for i, (a, speed, size) in enumerate(drops):
        d = reach * speed
        x, y = 6 + math.cos(a) * d, 6 + math.sin(a) * d + 0.04 * n * n
        px, py = int(round(x)), int(round(y))
        if drawn == count or not (0 <= px < 13 and 0 <= py < 13):
            continue                # the rest have flown out of the picture
        drawn += 1
        c = ramp[min(8, fade + (i % 3 == 0))]
        pic.set(px, py, c)
        # Big drops early on trail a darker tail back towards the centre.
        if n <= 3 and size > 0.35:
            tx, ty = int(round(x - math.cos(a))), int(round(y - math.sin(a)))
            pic.set(tx, ty, ramp[min(8, fade + 2)])
        if n <= 1 and size > 0.6:
            pic.set(px + (1 if math.cos(a) > 0 else -1), py, ramp[min(8, fade + 1)])
    if n <= 2:
        # What is left of the berry itself, shrinking.
        rad = 2.6 - n
        for y in range(13):
            for x in range(13):
                if (x - 6) ** 2 + (y - 6.5) ** 2 <= rad * rad:
                    pic.set(x, y, ramp[min(8, 3 + n + (y > 6))])
    return pic


def all_pictures():
    pics = []
    for q in range(1, 12):
        for p in range(1, 12):
            kind = colour_of_column(p)
            pics.append(berry(kind, q) if q <= 3 else burst(kind, q))
    return pics
