"""Pictures of palette indices, and indexed PNG sheets of them."""
import struct
import zlib


class Pic:
    def __init__(self, w, h, fill=0):
        self.w, self.h = w, h
        self.px = [fill] * (w * h)

    def get(self, x, y):
        return self.px[y * self.w + x] if 0 <= x < self.w and 0 <= y < self.h else 0

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y * self.w + x] = c

    def box(self, x, y, w, h, c):
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                self.set(xx, yy, c)

    def paste(self, other, x0, y0, keyed=True):
        for y in range(other.h):
            for x in range(other.w):
                c = other.get(x, y)
                if c or not keyed:
                    self.set(x0 + x, y0 + y, c)


def write_png(path, pic, pal):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + bytes(pic.px[y * pic.w:(y + 1) * pic.w]) for y in range(pic.h))
    plte = b"".join(bytes((v << 2 | v >> 4) for v in rgb) for rgb in pal)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", pic.w, pic.h, 8, 3, 0, 0, 0)))
        f.write(chunk(b"PLTE", plte))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def sheet(pics, columns, gutter_colour=0):
    """Cells of one size, 'columns' to a row, one pixel of gutter between."""
    w, h = pics[0].w, pics[0].h
    rows = (len(pics) + columns - 1) // columns
    out = Pic(columns * (w + 1) - 1, rows * (h + 1) - 1, gutter_colour)
    for i, p in enumerate(pics):
        out.paste(p, i % columns * (w + 1), i // columns * (h + 1), keyed=False)
    return out
