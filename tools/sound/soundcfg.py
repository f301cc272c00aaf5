"""Writes SOUND.CFG: card type, an unread byte, port, interrupt, DMA channel
and the output rate.

usage: soundcfg.py OUT TYPE RATE
"""
import struct
import sys

out, card, rate = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
with open(out, "wb") as f:
    f.write(struct.pack("<BBHBBH", card, 0, 0x220, 7, 1, rate))
