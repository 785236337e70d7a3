#!/usr/bin/env python3
"""Draws the picture at the left of the Task Wizard's pages (bitmap 244): a dark-to-light blue band
with a clock face, written as Wizard.bmp (24-bit, bottom-up) next to this script. Standard library
only; the output is reproducible and kept in the repository so that a build needs no Python.

    python3 resources/icons/make_wizard_bitmap.py"""

import math
import os
import struct

# The picture control is 64 x 166 dialog units and stretches the bitmap to fit; at the usual dialog
# font a unit is about 1.75 pixels both ways, so this size keeps the clock round.
WIDTH, HEIGHT = 112, 290
SUPERSAMPLE = 3


def colour(x, y):
    t = y / HEIGHT
    base = (int(20 + 40 * t), int(50 + 90 * t), int(120 + 100 * t))
    cx, cy, r = WIDTH / 2, 78.0, 34.0
    d = math.hypot(x - cx, y - cy)
    if d <= r:
        if d >= r - 3:
            return (235, 240, 250)
        # The hands: the hour hand towards ten o'clock, the minute hand towards twelve.
        for hand_angle, length in ((math.radians(-150), r * 0.55), (math.radians(-90), r * 0.8)):
            px = cx + math.cos(hand_angle) * min(d, length)
            py = cy + math.sin(hand_angle) * min(d, length)
            if d <= length and math.hypot(x - px, y - py) < 1.8:
                return (30, 40, 70)
        return (250, 250, 255)
    return base


def main():
    rows = []
    for y in range(HEIGHT - 1, -1, -1):
        row = bytearray()
        for x in range(WIDTH):
            acc = [0, 0, 0]
            for sy in range(SUPERSAMPLE):
                for sx in range(SUPERSAMPLE):
                    c = colour(x + (sx + 0.5) / SUPERSAMPLE, y + (sy + 0.5) / SUPERSAMPLE)
                    for i in range(3):
                        acc[i] += c[i]
            n = SUPERSAMPLE * SUPERSAMPLE
            r, g, b = (acc[i] // n for i in range(3))
            row += bytes((b, g, r))
        row += b"\0" * ((4 - len(row) % 4) % 4)
        rows.append(bytes(row))
    pixels = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "Wizard.bmp"), "wb") as f:
        f.write(header + info + pixels)


if __name__ == "__main__":
    main()
