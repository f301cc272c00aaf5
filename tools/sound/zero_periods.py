"""Copies a DSM module with the period bytes (34..35) of every instrument
zeroed: openmpt123 reads bytes 32..35 as one 32-bit rate, so only such a
copy plays at the right pitch there.

usage: zero_periods.py IN.DSM OUT.DSM
"""
import struct
import sys

data = bytearray(open(sys.argv[1], "rb").read())
pos = 12
while pos + 8 <= len(data):
    ident, length = data[pos:pos + 4], struct.unpack_from("<I", data, pos + 4)[0]
    if ident == b"INST" and length >= 64:
        data[pos + 8 + 34:pos + 8 + 36] = b"\0\0"
    pos += 8 + length
open(sys.argv[2], "wb").write(data)
