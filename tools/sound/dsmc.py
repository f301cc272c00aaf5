"""Compiles a text score into a DSM module (RIFF "DSMF": SONG, INST, PATT).

usage: dsmc.py SCORE INSTRUMENTS.py OUT.dsm

The score names its channels, instruments (synthesis recipes from the
instruments file), drums and patterns; each pattern gives every channel
exactly 64 rows of notes. See the tune's score for the notation.
"""
import importlib.util
import os
import re
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from synth import to_signed8  # noqa: E402

ROWS = 64
PERIOD_CLOCK = 3579364
CHORDS = {"maj": 0x47, "min": 0x37, "sus": 0x57, "dim": 0x36}
SEMITONES = {"c": 0, "d": 2, "e": 4, "f": 5, "g": 7, "a": 9, "b": 11}
NOTE_CUT = 0xFE
VIBRATO = 0x72  # command 4: about 4.5 Hz, half a semitone on a5
# A note, a chord (note and arpeggio), a drum, r (cut) or - (hold), then
# :rows (kept for the next tokens), ~ (vibrato) and !volume.
TOKEN = re.compile(r"^(?P<base>[^:~!]+?)(?P<chord>maj|min|sus|dim)?(?::(?P<len>\d+))?(?P<vib>~)?(?:!(?P<vol>\d+))?$")


class ScoreError(Exception):
    pass


def note_number(letter, accidental, octave):
    """c4 is note 49, which plays an instrument at its own rate."""
    n = 49 + (octave - 4) * 12 + SEMITONES[letter] + {"#": 1, "b": -1, None: 0}[accidental]
    if not 1 <= n <= 120:
        raise ScoreError("note out of range")
    return n


def expand(tokens):
    """Unrolls [ ... ]*N groups and drops bar lines."""
    out, stack = [], [[]]
    for tok in tokens:
        if tok == "|":
            continue
        if tok == "[":
            stack.append([])
        elif tok.startswith("]*"):
            group = stack.pop()
            stack[-1].extend(group * int(tok[2:]))
        else:
            stack[-1].append(tok)
    if len(stack) != 1:
        raise ScoreError("unbalanced [ ]")
    return stack[0]


class Song:
    def __init__(self):
        self.name, self.speed, self.tempo, self.amplification = "", 6, 125, 64
        self.channels = []        # (name, pan)
        self.instruments = []     # (name, recipe, params, volume)
        self.drums = {}           # letter -> (instrument name, note)
        self.patterns = []        # (name, {channel: [tokens]})
        self.order = []


def parse(text):
    song, current = Song(), None
    for number, raw in enumerate(text.splitlines(), 1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        words = line.split()
        try:
            key = words[0]
            if key == "song":
                song.name = line[4:].strip().strip('"')
            elif key in ("speed", "tempo", "amplification"):
                setattr(song, key, int(words[1]))
            elif key == "channel":
                song.channels.append((words[1], int(words[3], 16) if len(words) > 3 else 0x40))
            elif key == "instrument":
                params = dict(w.split("=", 1) for w in words[3:] if "=" in w)
                volume = int(params.pop("volume", "64"))
                song.instruments.append((words[1], words[2], params, volume))
            elif key == "drum":
                song.drums[words[1]] = (words[2], words[3])
            elif key == "pattern":
                current = (words[1], {})
                song.patterns.append(current)
            elif key == "order":
                song.order.extend(words[1:])
            elif key.endswith(":") and current is not None:
                notes = re.sub(r"\]\*(\d+)", r" ]*\1 ", line.split(":", 1)[1].replace("[", " [ "))
                current[1].setdefault(key[:-1], []).extend(notes.split())
            else:
                raise ScoreError("cannot read this line")
        except (ScoreError, ValueError, IndexError) as e:
            raise ScoreError("line %d: %s: %s" % (number, e, raw.strip()))
    return song


def parse_note(song, text):
    if text in song.drums:
        instrument, note = song.drums[text]
        return instrument, parse_note(song, note)[1]
    m = re.match(r"^([a-g])(#|b)?(\d)$", text)
    if not m:
        raise ScoreError("not a note: " + text)
    return None, note_number(m.group(1), m.group(2), int(m.group(3)))


def channel_rows(song, channel, tokens, instrument_numbers):
    """The 64 rows of one channel: (note, instrument, volume, command, param) or None."""
    rows = [None] * ROWS
    row, length = 0, 4
    instrument = instrument_numbers.get(channel)
    for tok in expand(tokens):
        if tok.startswith("@"):
            instrument = instrument_numbers[tok[1:]]
            continue
        m = TOKEN.match(tok)
        if not m:
            raise ScoreError("cannot read token " + tok)
        if m.group("len"):
            length = int(m.group("len"))
        if row + length > ROWS:
            raise ScoreError("%s runs past row 64 at %s" % (channel, tok))
        base = m.group("base")
        if base == "r":
            rows[row] = (NOTE_CUT, 0, None, 0, 0)
        elif base != "-":
            drum, note = parse_note(song, base)
            number = instrument_numbers[drum] if drum else instrument
            if number is None:
                raise ScoreError(channel + " has no instrument")
            volume = int(m.group("vol")) if m.group("vol") else None
            chord = CHORDS.get(m.group("chord"), 0)
            for k in range(length):
                command, param = (0x0, chord) if chord else (0x4, VIBRATO) if m.group("vib") and k >= 2 else (0, 0)
                rows[row + k] = (note, number, volume, command, param) if k == 0 else \
                    ((0, 0, None, command, param) if command or param else None)
        row += length
    if row != ROWS:
        raise ScoreError("%s has %d rows, not 64" % (channel, row))
    return rows


def encode_pattern(song, body, instrument_numbers):
    names = [c for c, _ in song.channels]
    for channel in body:
        if channel not in names:
            raise ScoreError("no channel " + channel)
    grid = [channel_rows(song, c, body[c], instrument_numbers) if c in body else [None] * ROWS for c in names]
    data = bytearray()
    for row in range(ROWS):
        for ch, rows in enumerate(grid):
            event = rows[row]
            if event is None:
                continue
            note, instrument, volume, command, param = event
            head, fields = ch, bytearray()
            if note:
                head |= 0x80
                fields.append(note)
            if instrument:
                head |= 0x40
                fields.append(instrument)
            if volume is not None:
                head |= 0x20
                fields.append(min(64, volume))
            if command or param:
                head |= 0x10
                fields += bytes((command, param))
            data.append(head)
            data += fields
        data.append(0)
    return struct.pack("<H", len(data) + 2) + bytes(data)


def chunk(ident, data):
    return ident + struct.pack("<I", len(data)) + data


def instrument_chunk(name, signal, rate, loop, volume):
    data = to_signed8(signal)
    flags = 0x02 | (0x01 if loop else 0)
    start, end = loop if loop else (0, 0)
    record = name.encode()[:12].ljust(13, b"\0")
    record += struct.pack("<HBIIIIHH", flags, volume, len(data), start, end, 0, rate, PERIOD_CLOCK // rate)
    record += name.encode()[:27].ljust(28, b"\0")
    assert len(record) == 64
    return chunk(b"INST", record + data)


def compile_song(song, recipes):
    if not 1 <= len(song.channels) <= 4:
        raise ScoreError("a tune has 1 to 4 channels")
    instrument_numbers = {name: i + 1 for i, (name, _, _, _) in enumerate(song.instruments)}
    pattern_numbers = {name: i for i, (name, _) in enumerate(song.patterns)}
    header = song.name.encode()[:27].ljust(28, b"\0")
    header += struct.pack("<HHIHHHHBBBB", 0, 0, 0, len(song.order), len(song.instruments), len(song.patterns),
                          len(song.channels), 64, song.amplification, song.speed, song.tempo)
    header += bytes(pan for _, pan in song.channels).ljust(16, b"\x40")
    header += bytes(pattern_numbers[p] for p in song.order).ljust(128, b"\xff")
    assert len(header) == 192
    body = chunk(b"SONG", header)
    for name, recipe, params, volume in song.instruments:
        signal, rate, loop = getattr(recipes, recipe)(**{k: float(v) for k, v in params.items()})
        body += instrument_chunk(name, signal, rate, loop, volume)
    for name, pattern in song.patterns:
        try:
            body += chunk(b"PATT", encode_pattern(song, pattern, instrument_numbers))
        except ScoreError as e:
            raise ScoreError("pattern %s: %s" % (name, e))
    return b"RIFF" + struct.pack("<I", len(body) + 4) + b"DSMF" + body


def main():
    score, instruments, out = sys.argv[1:4]
    spec = importlib.util.spec_from_file_location("instruments", instruments)
    recipes = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(recipes)
    with open(score) as f:
        text = f.read()
    try:
        module = compile_song(parse(text), recipes)
    except (ScoreError, KeyError) as e:
        sys.exit("%s: %s" % (score, e))
    with open(out, "wb") as f:
        f.write(module)


if __name__ == "__main__":
    main()
