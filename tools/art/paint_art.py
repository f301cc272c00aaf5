#!/usr/bin/env python3
"""Paints the artwork sources of assets/art: the palette table, the glyph
text and the indexed PNG sheets. Run it after changing a painter:

    python3 tools/art/paint_art.py [assets/art]

The sheets it writes are ordinary indexed PNGs in the game palette and may
be touched up by hand afterwards; the build reads only those files.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from paint import palette, glyphs, berries, bananas, icons, panel, title  # noqa: E402
from paint.canvas import write_png, sheet  # noqa: E402


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "art")
    pal = palette.build()
    palette.write_text(os.path.join(out, "palette.txt"), pal)
    glyphs.write_text(os.path.join(out, "glyphs.txt"))

    def save(name, pic):
        write_png(os.path.join(out, name), pic, pal)

    save("berries.png", sheet(berries.all_pictures(), 11))
    for look, name in enumerate(("normal", "stretched", "laser")):
        save("bananas_%s.png" % name, sheet([bananas.picture(look, b) for b in range(1, 6)], 1))
        save("bananas_%s_rules2.png" % name, sheet([bananas.picture(look, b, True) for b in range(1, 6)], 1))
    save("quib.png", icons.quib())
    save("icons.png", sheet([icons.icon(k) for k in range(1, 9)], 8))
    save("fizz.png", icons.fizz())
    save("panel.png", panel.picture())
    save("title.png", title.logo())
    save("sides.png", sheet([title.side(0), title.side(1)], 2))


if __name__ == "__main__":
    main()
