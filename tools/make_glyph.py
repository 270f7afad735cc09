#!/usr/bin/env python3
"""Writes resources/speak_button.bmp, the speak button's 32 x 26 glyph: a smiling
face giving a thumbs-up. Magenta (255, 0, 255) is the transparent background."""
import struct
import sys

ART = [
    "................................",
    "......kkkkkkk...................",
    "....kkyyyyyyykk.................",
    "...kyyyyyyyyyyyk................",
    "..kyyyyyyyyyyyyyk...............",
    ".kyyyyyyyyyyyyyyyk..........kk..",
    ".kyyyykkyyyykkyyyk.........kssk.",
    "kyyyyykkyyyykkyyyyk........kssk.",
    "kyyyyykkyyyykkyyyyk........kssk.",
    "kyyyyyyyyyyyyyyyyyk.......ksssk.",
    "kyyyyyyyyyyyyyyyyyk......kssssk.",
    "kyykyyyyyyyyyyykyyk..kkkkssssk..",
    "kyyykyyyyyyyyykyyyk.kssssssssk..",
    ".kyyykkyyyyykkyyyk..kkkkkkssssk.",
    ".kyyyyykkkkkyyyyyk..ksssssssssk.",
    "..kyyyyyyyyyyyyyk...kkkkkkssssk.",
    "...kyyyyyyyyyyyk....ksssssssssk.",
    "....kkyyyyyyykk.....kkkkkksssk..",
    "......kkkkkkk.......ksssssssk...",
    "....................kkkkkkkk....",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
]
COLOURS = {
    ".": (255, 0, 255),  # transparent
    "k": (40, 40, 40),  # outline
    "y": (255, 214, 0),  # face
    "s": (240, 190, 140),  # hand
}

WIDTH, HEIGHT = 32, 26
assert len(ART) == HEIGHT and all(len(row) == WIDTH for row in ART)

# Centre the picture vertically: the art above leaves blank rows at the bottom.
used = [i for i, row in enumerate(ART) if row.strip(".")]
shift = (HEIGHT - (used[-1] - used[0] + 1)) // 2 - used[0]
rows = ART[-shift:] + ART[:-shift] if shift < 0 else ART[HEIGHT - shift:] + ART[:HEIGHT - shift]

row_bytes = WIDTH * 3  # 96: already a multiple of four
pixels = b"".join(
    bytes(c for ch in row for c in reversed(COLOURS[ch]))  # BMP stores blue, green, red
    for row in reversed(rows)  # and the bottom row first
)
header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
with open(sys.argv[1] if len(sys.argv) > 1 else "resources/speak_button.bmp", "wb") as out:
    out.write(header + info + pixels)
