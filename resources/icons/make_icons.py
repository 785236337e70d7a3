#!/usr/bin/env python3
"""Draws the program's icons and writes them as .ico files (16x16 and 32x32, 32-bit colour with
alpha) next to this script. Standard library only; the output is byte-for-byte reproducible, and
the .ico files are kept in the repository so that a build needs no Python.

    python3 resources/icons/make_icons.py

Icons: Vantorix.ico (150, windows and tray), Time.ico (157), MailChecker.ico (160, also the
new-mail tray icon) and Scheduler.ico (161): the tray flashes between 150 and the icon of the
client that is active."""

import math
import os
import struct

SIZES = (16, 32)
SUPERSAMPLE = 4


def blend(under, over):
    """Source-over compositing of two straight-alpha RGBA colours (components 0..1)."""
    r1, g1, b1, a1 = under
    r2, g2, b2, a2 = over
    a = a2 + a1 * (1 - a2)
    if a <= 0:
        return (0.0, 0.0, 0.0, 0.0)
    mix = lambda c1, c2: (c2 * a2 + c1 * a1 * (1 - a2)) / a
    return (mix(r1, r2), mix(g1, g2), mix(b1, b2), a)


def rgb(hex_colour, alpha=1.0):
    return (int(hex_colour[0:2], 16) / 255, int(hex_colour[2:4], 16) / 255,
            int(hex_colour[4:6], 16) / 255, alpha)


def in_circle(x, y, cx, cy, r):
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def in_round_rect(x, y, left, top, right, bottom, radius):
    if not (left <= x <= right and top <= y <= bottom):
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius


def near_segment(x, y, x1, y1, x2, y2, half_width):
    dx, dy = x2 - x1, y2 - y1
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / length2))
    px, py = x1 + t * dx, y1 + t * dy
    return (x - px) ** 2 + (y - py) ** 2 <= half_width * half_width


# Each painter maps a point of the unit square (x right, y down) to a colour; shapes further down
# the list lie on top.

def paint_vantorix(x, y):
    colour = (0.0, 0.0, 0.0, 0.0)
    if in_circle(x, y, 0.5, 0.5, 0.47):
        colour = rgb("1F4E9E")
    if in_circle(x, y, 0.5, 0.5, 0.40):
        colour = rgb("2F74D0")
    # the latitude arcs of a globe, faint
    for offset in (-0.2, 0.2):
        if in_circle(x, y, 0.5, 0.5, 0.40) and abs(y - (0.5 + offset)) < 0.018:
            colour = blend(colour, rgb("FFFFFF", 0.35))
    if near_segment(x, y, 0.27, 0.27, 0.5, 0.76, 0.075) or near_segment(x, y, 0.73, 0.27, 0.5, 0.76, 0.075):
        colour = rgb("FFFFFF")
    return colour


def paint_time(x, y):
    colour = (0.0, 0.0, 0.0, 0.0)
    if in_circle(x, y, 0.5, 0.5, 0.47):
        colour = rgb("3A3A3A")
    if in_circle(x, y, 0.5, 0.5, 0.39):
        colour = rgb("FAFAF2")
    for hour in range(12):
        angle = hour * math.pi / 6
        tx, ty = 0.5 + 0.32 * math.sin(angle), 0.5 - 0.32 * math.cos(angle)
        if in_circle(x, y, tx, ty, 0.035 if hour % 3 == 0 else 0.02):
            colour = rgb("3A3A3A")
    if near_segment(x, y, 0.5, 0.5, 0.5, 0.2, 0.04):  # minute hand at twelve
        colour = rgb("202020")
    if near_segment(x, y, 0.5, 0.5, 0.72, 0.58, 0.045):  # hour hand a little past three
        colour = rgb("C0392B")
    if in_circle(x, y, 0.5, 0.5, 0.05):
        colour = rgb("202020")
    return colour


def paint_mail(x, y):
    colour = (0.0, 0.0, 0.0, 0.0)
    left, top, right, bottom = 0.06, 0.2, 0.94, 0.8
    if in_round_rect(x, y, left, top, right, bottom, 0.05):
        colour = rgb("7A5C12")
    if in_round_rect(x, y, left + 0.05, top + 0.05, right - 0.05, bottom - 0.05, 0.02):
        colour = rgb("FFF3C4")
    # the flap
    if near_segment(x, y, left + 0.07, top + 0.08, 0.5, 0.56, 0.04) or \
            near_segment(x, y, right - 0.07, top + 0.08, 0.5, 0.56, 0.04):
        colour = rgb("7A5C12")
    return colour


def paint_scheduler(x, y):
    colour = (0.0, 0.0, 0.0, 0.0)
    left, top, right, bottom = 0.08, 0.12, 0.92, 0.92
    if in_round_rect(x, y, left, top, right, bottom, 0.06):
        colour = rgb("505050")
    if in_round_rect(x, y, left + 0.05, top + 0.05, right - 0.05, bottom - 0.05, 0.02):
        colour = rgb("FFFFFF")
        if y < top + 0.27:
            colour = rgb("C0392B")  # the month band
    # the days: a 3 x 3 grid of squares
    for row in range(3):
        for col in range(3):
            cx, cy = 0.3 + col * 0.2, 0.5 + row * 0.14
            if abs(x - cx) < 0.06 and abs(y - cy) < 0.045:
                colour = rgb("2F74D0") if (row, col) == (1, 1) else rgb("8A8A8A")
    # the two rings that hold the pages
    for cx in (0.32, 0.68):
        if near_segment(x, y, cx, 0.05, cx, 0.2, 0.035):
            colour = rgb("303030")
    return colour


ICONS = {
    "Vantorix.ico": paint_vantorix,
    "Time.ico": paint_time,
    "MailChecker.ico": paint_mail,
    "Scheduler.ico": paint_scheduler,
}


def render(painter, size):
    """Rows top to bottom of (r, g, b, a) bytes, each pixel the mean of SUPERSAMPLE^2 samples."""
    rows = []
    n = SUPERSAMPLE
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]  # premultiplied sums
            for sy in range(n):
                for sx in range(n):
                    r, g, b, a = painter((px + (sx + 0.5) / n) / size, (py + (sy + 0.5) / n) / size)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            alpha = acc[3] / (n * n)
            if alpha <= 0:
                row.append((0, 0, 0, 0))
                continue
            to_byte = lambda v: max(0, min(255, int(round(v * 255))))
            row.append((to_byte(acc[0] / acc[3]), to_byte(acc[1] / acc[3]), to_byte(acc[2] / acc[3]),
                        to_byte(alpha)))
        rows.append(row)
    return rows


def dib(rows):
    """A 32-bit icon image: BITMAPINFOHEADER (height doubled for the mask), the BGRA rows bottom
    up, then the 1-bit AND mask (set where the pixel is fully transparent), rows padded to 32 bits."""
    size = len(rows)
    mask_stride = ((size + 31) // 32) * 4
    pixels = bytearray()
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x, (r, g, b, a) in enumerate(row):
            pixels += bytes((b, g, r, a))
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    return header + bytes(pixels) + bytes(mask)


def ico(painter):
    images = [dib(render(painter, size)) for size in SIZES]
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for size, image in zip(SIZES, images):
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    for image in images:
        out += image
    return bytes(out)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for name, painter in ICONS.items():
        with open(os.path.join(here, name), "wb") as f:
            f.write(ico(painter))


if __name__ == "__main__":
    main()
