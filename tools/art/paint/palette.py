"""The game palette: 256 entries of red, green, blue (0 to 63), by ramps.

Every ramp runs from light to dark as the index grows; the large font and
the shading of every picture rely on that.
"""
import colorsys

VGA_TEXT = [(0, 0, 0), (0, 0, 42), (0, 42, 0), (0, 42, 42), (42, 0, 0), (42, 0, 42),
            (42, 21, 0), (42, 42, 42), (21, 21, 21), (21, 21, 63), (21, 63, 21),
            (21, 63, 63), (63, 21, 21), (63, 21, 63), (63, 63, 21), (63, 63, 63)]

# (first entry, last entry, colour at first, colour at last)
RAMPS = [
    (16, 27, (59, 59, 59), (21, 21, 21)),   # grey, in two spans so that 27 is
    (27, 31, (21, 21, 21), (9, 9, 9)),      # the small font's shadow grey
    (32, 47, (63, 0, 0), (16, 0, 0)),       # red
    (48, 55, (63, 54, 54), (63, 0, 0)),     # pink to red
    (56, 63, (62, 41, 23), (38, 19, 0)),    # orange to brown
    (64, 79, (62, 62, 53), (16, 16, 0)),    # yellow
    (80, 87, (51, 62, 23), (24, 38, 0)),    # yellow-green
    (88, 95, (53, 62, 53), (0, 62, 0)),     # pale to full green
    (96, 111, (0, 63, 0), (1, 16, 0)),      # green
    (112, 127, (54, 63, 63), (0, 16, 16)),  # cyan
    (128, 135, (23, 46, 62), (0, 23, 38)),  # sky blue
    (136, 143, (54, 54, 63), (0, 1, 63)),   # pale to full blue
    (144, 159, (0, 0, 63), (0, 0, 16)),     # blue
    (160, 175, (59, 54, 63), (10, 0, 16)),  # violet
    (176, 191, (63, 54, 63), (16, 0, 16)),  # magenta
    (192, 223, (63, 58, 55), (10, 8, 4)),   # tan
]


def build():
    pal = [(0, 0, 0)] * 256
    pal[0:16] = VGA_TEXT
    for first, last, a, b in RAMPS:
        for i in range(first, last + 1):
            t = (i - first) / (last - first)
            pal[i] = tuple(int(a[c] + (b[c] - a[c]) * t + 0.5) for c in range(3))
    # 224..231 stay black. A ring of 23 hues at one brightness, from
    # (49, 11, 11) round the colour wheel and back to it.
    for i in range(23):
        hue = colorsys.hsv_to_rgb(i / 22 % 1.0, 1.0, 1.0)
        pal[232 + i] = tuple(int(11 + 38 * c + 0.5) for c in hue)
    pal[255] = (63, 63, 63)
    return pal


def write_text(path, pal):
    names = {0: "VGA text-mode colours", 16: "grey", 32: "red", 48: "pink to red",
             56: "orange to brown", 64: "yellow", 80: "yellow-green", 88: "pale to full green",
             96: "green", 112: "cyan", 128: "sky blue", 136: "pale to full blue", 144: "blue",
             160: "violet", 176: "magenta", 192: "tan", 224: "black",
             232: "ring of hues", 255: "white"}
    with open(path, "w") as f:
        f.write("# The game palette: red green blue (0..63) of entries 0 to 255.\n")
        for i, (r, g, b) in enumerate(pal):
            if i in names:
                f.write("# %s\n" % names[i])
            f.write("%2d %2d %2d  # %d\n" % (r, g, b, i))
