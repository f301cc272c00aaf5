"""The status panel, 55 x 200, left of the play field: a framed plate
with four plain fields for the block digits (player at y 17, score 47,
lives 77, level 107, digits at x 6 to 51) and the gadget well from y 160,
where the icons go three to a row, 15 pixels apart, from x 3."""
from .canvas import Pic
from . import berries

LETTERS = {
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "C": [".####", "#....", "#....", "#....", "#....", "#....", ".####"],
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "G": [".####", "#....", "#....", "#..##", "#...#", "#...#", ".###."],
    "I": ["###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "V": ["#...#", "#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."],
    "Y": ["#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."],
}
LABEL_RAMP = [64, 65, 236, 236, 235, 234, 233]   # top row to bottom row
LABEL_SHADOW = 224

PLATE = [152, 153, 154]         # the plate's brushed blue, in streaks
RIM_LIGHT, RIM_MID, RIM_DARK = 137, 141, 159
WELL_DARK, WELL_LIGHT, WELL = 159, 146, 0

FIELDS = (14, 44, 74, 104)      # top bevel rows; the digits sit 3 rows lower
LABELS = ((5, "PLAYER"), (35, "SCORE"), (65, "LIVES"), (95, "LEVEL"), (148, "GADGETS"))


def label(pic, y, text):
    width = sum(len(LETTERS[ch][0]) + 1 for ch in text) - 1
    x = (55 - width) // 2
    for ch in text:
        rows = LETTERS[ch]
        for yy, row in enumerate(rows):
            for xx, c in enumerate(row):
                if c == "#":
                    pic.set(x + xx + 1, y + yy + 1, LABEL_SHADOW)
        for yy, row in enumerate(rows):
            for xx, c in enumerate(row):
                if c == "#":
                    pic.set(x + xx, y + yy, LABEL_RAMP[yy])
        x += len(rows[0]) + 1


def inset(pic, x, y, w, h, fill):
    """A recessed box: shadowed above and left, lit below and right."""
    pic.box(x, y, w, h, fill)
    pic.box(x - 1, y - 1, w + 2, 1, WELL_DARK)
    pic.box(x - 1, y - 1, 1, h + 2, WELL_DARK)
    pic.box(x - 1, y + h, w + 2, 1, WELL_LIGHT)
    pic.box(x + w, y, 1, h + 1, WELL_LIGHT)


def picture():
    pic = Pic(55, 200)
    for y in range(200):
        for x in range(55):
            pic.set(x, y, PLATE[(x * 7 + y * 3 + (x * y) % 5) % 11 // 5 % 3])
    # The raised rim.
    pic.box(0, 0, 55, 1, RIM_LIGHT)
    pic.box(0, 0, 1, 200, RIM_LIGHT)
    pic.box(1, 1, 53, 1, RIM_MID)
    pic.box(1, 1, 1, 198, RIM_MID)
    pic.box(0, 199, 55, 1, RIM_DARK)
    pic.box(54, 0, 1, 200, RIM_DARK)
    pic.box(2, 198, 52, 1, 157)
    pic.box(53, 1, 1, 198, 157)
    for y, text in LABELS:
        label(pic, y, text)
    # Plain black fields: the saved strips of score and lives restore them.
    for top in FIELDS:
        inset(pic, 4, top + 1, 49, 14, 0)
    # Three berries as the plate's badge.
    for i, p in enumerate((2, 9, 6)):
        pic.paste(berries.berry(berries.colour_of_column(p), 1), 6 + 15 * i, 126)
    inset(pic, 3, 158, 49, 33, WELL)
    return pic
