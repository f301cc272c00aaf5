"""The quib, the eight gadget icons and Mr. Fizz, as pixel art with a
legend. Every visible pixel is above colour 15, so the quib's pixel test
sees the whole picture as solid."""
from .canvas import Pic

LEGEND = {
    ".": 0,
    # the icon badge: light rim, dark rim, face
    "h": 137, "d": 151, "b": 156, "r": 44, "R": 46,
    # greys from white down
    "W": 255, "1": 16, "2": 18, "3": 21, "4": 24, "5": 27, "6": 30,
    # yellows and browns
    "Y": 64, "y": 236, "g": 235, "o": 234, "n": 62, "N": 213,
    # reds
    "P": 48, "e": 32, "E": 36, "F": 41,
    # magenta beam
    "m": 250, "M": 251, "q": 176,
    # cyan
    "C": 112, "c": 115, "k": 119, "K": 123, "s": 243,
    # greens
    "G": 90, "v": 100, "V": 106,
}


def art(rows):
    pic = Pic(len(rows[0]), len(rows))
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            pic.set(x, y, LEGEND[ch])
    return pic


QUIB = [
    "..343..",
    ".31124.",
    "31W1235",
    "3112345",
    "4223455",
    ".43455.",
    "..555..",
]

ICONS = {
    1: [  # STRETCHER: a banana pulled out both ways
        ".hhhhhhhhhhh.",
        "hbbbbbbbbbbbd",
        "hbbYbbbbbYbbd",
        "hbYYbbbbbYYbd",
        "hYYYYYYYYYYYd",
        "hbYYbbbbbYYbd",
        "hbbYbbbbbYbbd",
        "hbbbbbbbbbbbd",
        "hbNbbbbbbbNbd",
        "hbbygYYYYgybd",
        "hbbbooooooobd",
        "hbbbbbbbbbbbd",
        ".ddddddddddd.",
    ],
    2: [  # LASER: the armed banana firing its twin beams
        ".hhhhhhhhhhh.",
        "hbbmbbbbbmbbd",
        "hbbMbbbbbMbbd",
        "hbbbbbbbbbbbd",
        "hbbmbbbbbmbbd",
        "hbbMbbbbbMbbd",
        "hbbqbbbbbqbbd",
        "hbbWbbbbbWbbd",
        "hbb2YYYYY2bbd",
        "hbY3yyyyy3Ybd",
        "hYyggggggggYd",
        "hNobbbbbbboNd",
        ".ddddddddddd.",
    ],
    3: [  # EXTRA LIFE: a heart
        ".hhhhhhhhhhh.",
        "hbbbbbbbbbbbd",
        "hbbEEbbbEEbbd",
        "hbEPeEbEeeEbd",
        "hbEPeeEeeeEbd",
        "hbEeeeeeeeFbd",
        "hbEeeeeeeeFbd",
        "hbbEeeeeeFbbd",
        "hbbbEeeeFbbbd",
        "hbbbbEeFbbbbd",
        "hbbbbbFbbbbbd",
        "hbbbbbbbbbbbd",
        ".ddddddddddd.",
    ],
    4: [  # NUCLEAR BOMB: the trefoil on a yellow disc
        ".hhhhhhhhhhh.",
        "hbbbyyyyybbbd",
        "hbyyyyyyyyybd",
        "hby66yyy66ybd",
        "hy666yyy666yd",
        "hy666y6y666yd",
        "hy666666666gd",
        "hggggg6gggggd",
        "hgggg666ggggd",
        "hbggg666gggbd",
        "hbgg66666ggbd",
        "hbbbgggggbbbd",
        ".ddddddddddd.",
    ],
    5: [  # GRIMBOS REVENGE: a skull on a blood-red badge
        ".PPPPPPPPPPP.",
        "PRRRRRRRRRRRF",
        "PRRR11112RRRF",
        "PRR1111123RRF",
        "PR111111223RF",
        "PR165116523RF",
        "PR166126623RF",
        "PR211W11233RF",
        "PRR2212233RRF",
        "PRRR32323RRRF",
        "PRRR3R3R3RRRF",
        "PRRRRRRRRRRRF",
        ".FFFFFFFFFFF.",
    ],
    6: [  # MR. FIZZ: a grinning bubble with bubbles of its own
        ".hhhhhhhhhhh.",
        "hbbbbbbbCbbbd",
        "hbbbbbbbbbCbd",
        "hbbbbCCCbbbbd",
        "hbbCCWCCccbbd",
        "hbCCW6C6ckbbd",
        "hbCCC6C6kkbbd",
        "hbcCCCCCkKbbd",
        "hbck6666KKbbd",
        "hbbkk66KKbCbd",
        "hbbbKKKKbbbbd",
        "hbCbbbbbbbbbd",
        ".ddddddddddd.",
    ],
    7: [  # RADIO-BANANA: a banana sending from its aerial
        ".hhhhhhhhhhh.",
        "hbbbbbbbbbbbd",
        "hb2bbbbbbb2bd",
        "h2bb1bbb1bb2d",
        "h2b1bbWbb1b2d",
        "h2bb1b3b1bb2d",
        "hb2bbb3bbb2bd",
        "hbbbbYYYbbbbd",
        "hbbbYyyyYbbbd",
        "hbbYyyyyyYbbd",
        "hbYygggggyYbd",
        "hbNobbbbboNbd",
        ".ddddddddddd.",
    ],
    8: [  # RADIO-QUIB: the quib sending from its aerial
        ".hhhhhhhhhhh.",
        "hbbbbbbbbbbbd",
        "hb2bbbbbbb2bd",
        "h2bb1bbb1bb2d",
        "h2b1bbWbb1b2d",
        "h2bb1b3b1bb2d",
        "hb2bbb3bbb2bd",
        "hbbbb343bbbbd",
        "hbbb31124bbbd",
        "hbbb3W123bbbd",
        "hbbb42345bbbd",
        "hbbbb455bbbbd",
        ".ddddddddddd.",
    ],
}

FIZZ = [  # MR. FIZZ himself: a fizzing, grinning bubble
    "...........C....C..........",
    "......C..........s...C.....",
    "..........CCCCC...........C",
    "...C....CCCCCCCCc..........",
    ".......CCWWCCCCCcc...C.....",
    "......CCWWCCCCCCcck........",
    ".....CCCWCCCCCCCcckk.......",
    "..C..CCCCCC6CCC6ckkk....C..",
    ".....CCCCC666C666ckk.......",
    ".....cCCCC6W6C6W6kkk.......",
    ".....cCCCC666C666kkK.......",
    "C....ccCCCC6CCC6ckkK...C...",
    ".....ccCCCCCCCCCkkkK.......",
    "......cc6CCCCCC6kkK........",
    "......ckk66666666KK.....C..",
    ".C.....ckk6MMM6kKK.........",
    ".......ckkkk6kkkKK.........",
    "........kKKKKKKK.....C.....",
    ".....C....KKKKK............",
    "...............C......C....",
    "..C......C.................",
    "......................C....",
    "............C..............",
]


def quib():
    return art(QUIB)


def icon(kind):
    return art(ICONS[kind])


def fizz():
    return art(FIZZ)
