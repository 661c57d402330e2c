#!/usr/bin/env python3
"""Writes the "ToolBarData" resources Toolbar_1 and Toolbar_2.

Each is a list of 16-bit little-endian words: the number of entries, then per
entry the picture's bitmap number (0 for a gap) and the command number (for a
gap its size in pixels). Run it from this folder after changing a bar, or
give the folder to write into as its argument (the toolbar tests do, and check
that the committed files are what it writes).
"""
import os
import struct
import sys

BARS = {
    "Toolbar_1": [
        (601, 201), (602, 202), (603, 203), (604, 204), (0, 12),
        (801, 401), (802, 402), (0, 12),
        (704, 304), (702, 302), (703, 303), (701, 301), (705, 305),
        (0, 0), (0, 0), (0, 0), (0, 0), (0, 0), (0, 0),
    ],
    "Toolbar_2": [
        (501, 101), (502, 102), (503, 103), (504, 104), (505, 105), (0, 30),
        (507, 107), (0, 0),
    ],
}

folder = sys.argv[1] if len(sys.argv) > 1 else "."
for name, entries in BARS.items():
    words = [len(entries)] + [w for entry in entries for w in entry]
    with open(os.path.join(folder, name + ".tbd"), "wb") as out:
        out.write(struct.pack("<%dH" % len(words), *words))
