"""The title logo, 314 x 50, reading SHOOTING BRAMBOBERRY, and the two
bramble pictures, 46 x 146, that stand beside the title screen."""
import math
import random
from .canvas import Pic
from . import berries

# Column masks in the manner of the game's large font (bit 0 the top dot
# row); the logo's letters are blown up from them, so title and text share
# their shapes. The Y is given arms for the logo.
FONT = {
    "A": "FC FE FF 37 33 33 33 33 37 FF FE FC",
    "B": "FF FF DB DB DB DB DB DB DB FF FF 76",
    "E": "FF FF FF DB DB DB DB DB DB DB C3 C3",
    "G": "7E FF FF C3 DB DB DB DB DB FB FB 72",
    "H": "FF FF FF 18 18 18 18 18 18 FF FF FF",
    "I": "C3 C3 C3 C3 FF FF FF FF C3 C3 C3 C3",
    "M": "FF FF FF 0E 1C 38 38 1C 0E FF FF FF",
    "N": "FF FF FF 07 0E 1C 38 70 E0 FF FF FF",
    "O": "3C 7E FF E7 C3 C3 C3 C3 E7 FF 7E 3C",
    "R": "FF FF FF 33 33 33 33 33 7B FF CF 86",
    "S": "CE DF DF DB DB DB DB DB DB FB FB 73",
    "T": "03 03 03 03 FF FF FF FF 03 03 03 03",
    "Y": "03 07 0F 1E FC F8 F8 FC 1E 0F 07 03",
}

BERRY_RAMP = [176, 177, 250, 250, 251, 251, 187, 188, 189]   # top to bottom
GOLD_RAMP = [64, 65, 236, 236, 235, 234, 233, 62]
OUTLINE, SHADOW = 175, 172


def dots(ch):
    cols = [int(v, 16) for v in FONT[ch].split()]
    return lambda c, r: 0 <= c < len(cols) and 0 <= r < 8 and (cols[c] >> r) & 1


def letter_mask(ch, w, h):
    """The glyph scaled to w x h with its corners rounded: the dot grid is
    blended bilinearly and cut at one half."""
    dot = dots(ch)
    mask = [[False] * w for _ in range(h)]
    for y in range(h):
        for x in range(w):
            gx, gy = (x + 0.5) / w * 12 - 0.5, (y + 0.5) / h * 8 - 0.5
            x0, y0 = math.floor(gx), math.floor(gy)
            fx, fy = gx - x0, gy - y0
            v = (dot(x0, y0) * (1 - fx) * (1 - fy) + dot(x0 + 1, y0) * fx * (1 - fy) +
                 dot(x0, y0 + 1) * (1 - fx) * fy + dot(x0 + 1, y0 + 1) * fx * fy)
            mask[y][x] = v >= 0.5
    return mask


def draw_word(pic, word, x, y, w, h, gap, ramp, wave, skip=()):
    """Shaded letters with a dark outline and a drop shadow; each letter
    bobs up or down a little for a lively line."""
    placed = []
    for i, ch in enumerate(word):
        dy = int(round(math.sin(i * 1.3 + 0.5) * wave))
        if i not in skip:
            placed.append((letter_mask(ch, w, h), x, y + dy))
        x += w + gap
    solid = set()
    for mask, lx, ly in placed:
        for yy in range(h):
            for xx in range(w):
                if mask[yy][xx]:
                    solid.add((lx + xx, ly + yy))
    for px, py in solid:               # the drop shadow, down and right
        for d in ((2, 2), (1, 2), (2, 1)):
            pic.set(px + d[0], py + d[1], SHADOW)
    for px, py in solid:               # the outline
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                if (px + dx, py + dy) not in solid:
                    pic.set(px + dx, py + dy, OUTLINE)
    for mask, lx, ly in placed:
        for yy in range(h):
            for xx in range(w):
                if not mask[yy][xx]:
                    continue
                c = ramp[min(len(ramp) - 1, yy * len(ramp) // h)]
                up = yy == 0 or not mask[yy - 1][xx]
                left = xx == 0 or not mask[yy][xx - 1]
                down = yy == h - 1 or not mask[yy + 1][xx]
                if up or left:
                    c = 255 if up and yy < h // 2 else ramp[0]
                elif down:
                    c = ramp[-1]
                pic.set(lx + xx, ly + yy, c)
    return x


def logo():
    pic = Pic(314, 50)
    # SHOOTING on top in gold, its two O's are berries.
    w1, h1, g1 = 18, 14, 3
    x1 = (314 - (8 * w1 + 7 * g1)) // 2
    draw_word(pic, "SHOOTING", x1, 1, w1, h1, g1, GOLD_RAMP, 1.2, skip=(2, 3))
    for i, kind in ((2, 1), (3, 8)):
        pic.paste(berries.berry(kind, 1, 18), x1 + i * (w1 + g1), -1)
    # BRAMBOBERRY below, big and berry-coloured.
    w2, h2, g2 = 24, 28, 3
    x2 = (314 - (11 * w2 + 10 * g2)) // 2
    draw_word(pic, "BRAMBOBERRY", x2, 19, w2, h2, g2, BERRY_RAMP, 1.5)
    # Glints on the big letters.
    for sx, sy in ((x2 + 1, 20), (x2 + 6 * (w2 + g2) + 2, 18), (x2 + 10 * (w2 + g2) + 22, 21)):
        sparkle(pic, sx, sy)
    # Sprigs either side of the upper line.
    for bx, kinds in ((x1 - 46, (1, 8, 9)), (x1 + 8 * w1 + 7 * g1 + 8, (9, 8, 1))):
        for j, kind in enumerate(kinds):
            pic.paste(berries.berry(kind, 1 + j % 3, 13), bx + 12 * j, 2 + (j % 2) * 2)
    return pic


def sparkle(pic, x, y):
    """A four-pointed glint: white at the heart, pale arms."""
    for d, c in ((1, 255), (2, 176), (3, 162)):
        for dx, dy in ((d, 0), (-d, 0), (0, d), (0, -d)):
            pic.set(x + dx, y + dy, c)
    pic.set(x, y, 255)


# The brambles beside the title screen.
STEM = [62, 63, 213, 216, 219]
THORN = 210
LEAVES = [88, 97, 100, 103, 106, 109]


def leaf(pic, x, y, angle, length):
    ca, sa = math.cos(angle), math.sin(angle)
    for yy in range(-15, 16):
        for xx in range(-15, 16):
            u = xx * ca + yy * sa
            v = -xx * sa + yy * ca
            if 0 <= u <= length:
                t = u / length
                half = 3.4 * math.sin(math.pi * t) ** 0.8
                if abs(v) <= half:
                    shade = 1 + int((v / max(half, 0.1) + 1) * 2) + (abs(v) < 0.5)
                    if abs(v) < 0.5 and t < 0.9:
                        shade = 4          # the midrib
                    pic.set(x + xx, y + yy, LEAVES[min(5, max(0, shade if v > -0.5 else shade - 1))])


def cluster(pic, x, y, kind, rnd):
    """A bramble berry: a knot of glossy drupelets."""
    ramp = berries.COLOURS[kind]
    for cy in range(-5, 6):
        for cx in range(-5, 6):
            if cx * cx + cy * cy <= 18:
                # drupelets: bumps on a grid, lit from the upper left
                gx, gy = (cx + 5) % 2.5 - 1.25, (cy + 5 + (cx // 3)) % 2.5 - 1.25
                bump = 1 - (gx * gx + gy * gy) / 3
                light = 0.6 * bump + 0.4 * (-cx - cy) / 10
                level = 6 - int(light * 6)
                pic.set(x + cx, y + cy, ramp[min(8, max(2, level))])
    for _ in range(3):
        pic.set(x + rnd.randint(-3, 0), y + rnd.randint(-3, 0), ramp[1])
    pic.set(x - 2, y - 2, ramp[0])


def side(which):
    pic = Pic(46, 146)
    rnd = random.Random(11 + which)
    phase = which * 2.1
    path = []
    for y in range(-4, 150):
        x = 23 + 11 * math.sin(y / 19 + phase) + 3 * math.sin(y / 7 + phase)
        path.append((x, y))
    # A second, thinner cane crossing the first.
    path2 = [(23 - 13 * math.sin(y / 23 + phase + 1), y) for y in range(-4, 150)]
    for pts, thick in ((path2, 1.2), (path, 2.2)):
        for x, y in pts:
            for dx in range(-3, 4):
                if abs(dx) <= thick:
                    pic.set(int(round(x)) + dx, y, STEM[min(4, max(0, int((dx / thick + 1) * 2.4)))])
        for i in range(6, len(pts), 9):
            x, y = pts[i]
            side_ = 1 if (i // 9) % 2 else -1
            pic.set(int(round(x + side_ * (thick + 1))), y, THORN)
            pic.set(int(round(x + side_ * (thick + 2))), y - 1, THORN)
    for i, y in enumerate(range(4, 146, 15)):
        x, _ = path[y + 4]
        side_ = 1 if i % 2 else -1
        leaf(pic, int(x), y, math.pi / 2 + side_ * 1.1 + rnd.uniform(-0.3, 0.3), 14)
    kinds = (8, 1, 8, 9, 8, 1, 8)
    for i, y in enumerate(range(16, 146, 20)):
        x, _ = path[y + 4]
        side_ = -1 if i % 2 else 1
        cluster(pic, int(x) + side_ * 9, y + 4, kinds[(i + which) % len(kinds)], rnd)
    if which == 1:
        pic = mirrored(pic)
    return pic


def mirrored(pic):
    out = Pic(pic.w, pic.h)
    for y in range(pic.h):
        for x in range(pic.w):
            out.set(pic.w - 1 - x, y, pic.get(x, y))
    return out
