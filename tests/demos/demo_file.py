"""Demo files as lists of records, for making demos that break the rules:
read one, change its records, write it back with its checksum made right."""
import struct

KEY, MOVE, TO, BUTTON, CLOSE, CHECKPOINT, END = 1, 2, 3, 4, 5, 6, 7


def fnv1a(data):
    value = 0xCBF29CE484222325
    for b in data:
        value = ((value ^ b) * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return value


class Reader:
    def __init__(self, data):
        self.data, self.at = data, 0

    def byte(self):
        self.at += 1
        return self.data[self.at - 1]

    def varint(self):
        value, shift = 0, 0
        while True:
            b = self.byte()
            value |= (b & 0x7F) << shift
            shift += 7
            if not b & 0x80:
                return value

    def signed(self):
        v = self.varint()
        return (v >> 1) ^ -(v & 1)

    def fixed(self):
        self.at += 8
        return struct.unpack_from("<Q", self.data, self.at - 8)[0]

    def skip_bytes(self):
        n = self.varint()
        self.at += n


def varint(v):
    out = bytearray()
    while v >= 0x80:
        out.append((v | 0x80) & 0xFF)
        v >>= 7
    out.append(v)
    return bytes(out)


def signed(v):
    return varint((v << 1) ^ (v >> 63) if v < 0 else v << 1)


def read(data):
    """(header bytes, records): each record a dict with tag, retrace (absolute), point, a, b, digests."""
    r = Reader(data)
    r.at = 10
    if data[8] >= 2:
        r.varint()  # the rules version
    r.fixed(), r.fixed()
    for _ in range(r.varint()):
        r.skip_bytes()
    for _ in range(2):
        if r.byte() == 1:
            r.skip_bytes()
    header, records, retrace = data[: r.at], [], 0
    while True:
        rec = {"tag": r.byte()}
        retrace += r.varint()
        rec["retrace"] = retrace
        tag = rec["tag"]
        if tag in (KEY, BUTTON):
            rec["point"], rec["a"], rec["b"] = r.varint(), r.byte(), r.byte()
        elif tag in (MOVE, TO):
            rec["point"], rec["a"], rec["b"] = r.varint(), r.signed(), r.signed()
        elif tag == CLOSE:
            rec["point"] = r.varint()
        elif tag == CHECKPOINT:
            rec["digest"] = r.fixed()
        elif tag == END:
            rec["point"] = r.varint()
            rec["digests"] = [r.fixed() for _ in range(3)]
            records.append(rec)
            return header, records
        records.append(rec)


def write(header, records):
    out, last = bytearray(header), 0
    for rec in records:
        tag = rec["tag"]
        out.append(tag)
        out += varint(rec["retrace"] - last)
        last = rec["retrace"]
        if tag in (KEY, BUTTON):
            out += varint(rec["point"]) + bytes([rec["a"] & 0xFF, rec["b"] & 0xFF])
        elif tag in (MOVE, TO):
            out += varint(rec["point"]) + signed(rec["a"]) + signed(rec["b"])
        elif tag == CLOSE:
            out += varint(rec["point"])
        elif tag == CHECKPOINT:
            out += struct.pack("<Q", rec["digest"])
        else:
            out += varint(rec["point"]) + b"".join(struct.pack("<Q", d) for d in rec["digests"])
    out += struct.pack("<Q", fnv1a(out))
    return bytes(out)
