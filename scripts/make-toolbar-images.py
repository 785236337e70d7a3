#!/usr/bin/env python3
"""Draws the toolbar button images: one 16x16 cell per catalogue button, in one 24-bit BMP strip.

Magenta (255, 0, 255) is the transparent background: the bars load the strip into a masked image
list, so the toolbar can draw the greyed state from the mask alone, and the pushed (checked) state
shows as the button's own frame. Shapes keep dark outlines so each reads on both states.

Usage: scripts/make-toolbar-images.py resources/icons/Toolbar.bmp
The order of the cells is the table below; src/toolbars/ButtonImages.h names the same order.
"""
import math
import struct
import sys

N = 16
BG = (255, 0, 255)
K = (32, 32, 32)        # outline
W = (255, 255, 255)
GREY = (160, 160, 160)
BLUE = (40, 90, 200)
GREEN = (30, 150, 50)
RED = (200, 40, 40)
YELLOW = (240, 200, 40)
PAPER = (250, 250, 240)


class Cell:
    def __init__(self):
        self.px = [[BG] * N for _ in range(N)]

    def set(self, x, y, c):
        if 0 <= x < N and 0 <= y < N:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, fill=None, line=K):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                edge = x in (x0, x1) or y in (y0, y1)
                if edge and line:
                    self.set(x, y, line)
                elif fill:
                    self.set(x, y, fill)

    def line(self, x0, y0, x1, y1, c=K):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            self.set(round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps), c)

    def poly(self, pts, fill, line=K):
        for y in range(N):
            for x in range(N):
                if inside(pts, x + 0.5, y + 0.5):
                    self.set(x, y, fill)
        if line:
            for a, b in zip(pts, pts[1:] + pts[:1]):
                self.line(a[0], a[1], b[0], b[1], line)

    def circle(self, cx, cy, r, fill=None, line=K):
        for y in range(N):
            for x in range(N):
                d = math.hypot(x - cx, y - cy)
                if line and abs(d - r) < 0.6:
                    self.set(x, y, line)
                elif fill and d < r:
                    self.set(x, y, fill)

    def text_lines(self, x0, x1, ys, c=GREY):
        for y in ys:
            self.line(x0, y, x1, y, c)


def inside(pts, x, y):
    hit = False
    for (x0, y0), (x1, y1) in zip(pts, pts[1:] + pts[:1]):
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            hit = not hit
    return hit


def page(c, x0=3, x1=12):
    c.rect(x0, 1, x1, 14, PAPER)
    c.text_lines(x0 + 2, x1 - 2, (4, 6, 8, 10))


def save(c):
    c.rect(1, 1, 14, 14, BLUE)
    c.rect(4, 1, 11, 6, W)
    c.rect(4, 9, 11, 14, GREY)


def printer(c):
    c.rect(4, 1, 11, 6, PAPER)
    c.rect(1, 6, 14, 12, GREY)
    c.rect(4, 10, 11, 14, PAPER)


def preview(c):
    page(c, 1, 10)
    c.circle(10, 10, 3, (200, 230, 255))
    c.line(12, 12, 15, 15)


def page_setup(c):
    page(c)
    c.rect(1, 9, 7, 14, YELLOW)


def cut(c):
    c.line(4, 1, 10, 10)
    c.line(11, 1, 5, 10)
    c.circle(4, 12, 2, None, RED)
    c.circle(11, 12, 2, None, RED)


def copy(c):
    c.rect(1, 1, 9, 10, PAPER)
    c.rect(6, 5, 14, 14, PAPER)
    c.text_lines(8, 12, (8, 10, 12))


def paste(c):
    c.rect(2, 2, 12, 14, (170, 120, 60))
    c.rect(5, 1, 9, 3, GREY)
    c.rect(7, 6, 14, 14, PAPER)


def find(c):
    c.circle(6, 6, 4, (200, 230, 255))
    c.line(9, 9, 14, 14)
    c.line(10, 9, 14, 13)


def find_next(c):
    find(c)
    c.poly([(11, 1), (15, 4), (11, 7)], GREEN)


def refresh(c):
    for a in range(30, 330, 8):
        r = math.radians(a)
        c.set(round(7.5 + 5.5 * math.cos(r)), round(7.5 - 5.5 * math.sin(r)), GREEN)
        c.set(round(7.5 + 4.5 * math.cos(r)), round(7.5 - 4.5 * math.sin(r)), GREEN)
    c.poly([(10, 1), (15, 4), (10, 7)], GREEN)


def add_task(c):
    page(c)
    c.rect(8, 8, 15, 15, GREEN)
    c.line(11, 9, 11, 14, W)
    c.line(12, 9, 12, 14, W)
    c.line(9, 11, 14, 11, W)
    c.line(9, 12, 14, 12, W)


def delete_task(c):
    page(c)
    for d in (0, 1):
        c.line(7 + d, 7, 14 + d, 14, RED)
        c.line(14 + d, 7, 7 + d, 14, RED)


def view_menu(c):
    for y in (2, 7, 12):
        c.rect(1, y, 4, y + 2, BLUE)
        c.line(6, y + 1, 14, y + 1)


def grid(c):
    c.rect(1, 1, 14, 14, W)
    for v in (5, 10):
        c.line(1, v, 14, v)
        c.line(v, 1, v, 14)


def go(c):
    c.poly([(3, 1), (14, 8), (3, 14)], GREEN)


def stop(c):
    c.poly([(5, 1), (10, 1), (14, 5), (14, 10), (10, 14), (5, 14), (1, 10), (1, 5)], RED)
    c.rect(4, 7, 11, 8, W, W)


def history(c):
    c.circle(7.5, 7.5, 6.5, W)
    c.line(8, 8, 8, 3)
    c.line(8, 8, 11, 10)


def smart_whois(c):
    c.circle(7.5, 7.5, 6.5, (200, 230, 255))
    c.line(1, 8, 14, 8, BLUE)
    c.line(8, 1, 8, 14, BLUE)
    c.poly([(10, 9), (15, 12), (11, 15)], YELLOW)


def sweep(c):
    c.line(12, 1, 6, 10, (170, 120, 60))
    c.line(13, 1, 7, 10, (170, 120, 60))
    c.poly([(3, 9), (9, 9), (11, 15), (1, 15)], YELLOW)


def synchronize(c):
    history(c)
    c.poly([(11, 10), (15, 13), (11, 15)], GREEN)


def switch(c):
    c.rect(1, 1, 9, 8, W)
    c.rect(6, 7, 14, 14, (200, 230, 255))
    c.poly([(9, 2), (14, 2), (14, 5)], GREEN, None)


def close(c):
    c.rect(1, 1, 14, 14, W)
    c.rect(1, 1, 14, 3, BLUE)
    for d in (0, 1):
        c.line(4 + d, 6, 10 + d, 12, RED)
        c.line(10 + d, 6, 4 + d, 12, RED)


def options(c):
    c.circle(7.5, 7.5, 6, GREY)
    c.circle(7.5, 7.5, 2.5, W)
    for a in range(0, 360, 45):
        r = math.radians(a)
        c.set(round(7.5 + 7 * math.cos(r)), round(7.5 + 7 * math.sin(r)), K)


def font(c):
    c.line(2, 14, 7, 1)
    c.line(3, 14, 8, 1)
    c.line(8, 1, 13, 14)
    c.line(9, 1, 14, 14)
    c.line(5, 9, 11, 9)


def window_list(c):
    c.rect(1, 1, 14, 14, W)
    c.rect(1, 1, 14, 3, BLUE)
    c.text_lines(3, 12, (6, 9, 12), K)


def scheduler(c):
    c.rect(1, 2, 14, 14, W)
    c.rect(1, 2, 14, 5, RED)
    for x in (4, 7, 10):
        for y in (8, 11):
            c.rect(x, y, x + 1, y + 1, GREY, None)


def new(c):
    page(c)
    c.poly([(11, 0), (12, 3), (15, 4), (12, 5), (11, 8), (10, 5), (7, 4), (10, 3)], YELLOW)


def transform(c):
    c.rect(1, 1, 8, 8, W)
    c.rect(7, 7, 14, 14, (200, 230, 255))
    c.line(10, 2, 13, 5, GREEN)
    c.line(2, 10, 5, 13, GREEN)


def help_topics(c):
    c.circle(7.5, 7.5, 6.5, (255, 250, 200))
    c.line(5, 5, 7, 3)
    c.line(7, 3, 9, 3)
    c.line(9, 3, 10, 5)
    c.line(10, 5, 8, 7)
    c.line(8, 7, 8, 9)
    c.rect(7, 11, 8, 12, K)


def about(c):
    c.circle(7.5, 7.5, 6.5, BLUE)
    c.rect(7, 3, 8, 4, W, W)
    c.rect(7, 6, 8, 12, W, W)


def homepage(c):
    c.poly([(8, 1), (15, 7), (1, 7)], RED)
    c.rect(3, 7, 12, 14, W)
    c.rect(6, 10, 9, 14, (170, 120, 60))


def feedback(c):
    c.poly([(1, 2), (14, 2), (14, 10), (7, 10), (3, 14), (4, 10), (1, 10)], W)
    c.text_lines(3, 12, (5, 7), K)


def problem(c):
    c.poly([(8, 1), (15, 14), (0, 14)], YELLOW)
    c.rect(7, 5, 8, 10, K, K)
    c.rect(7, 12, 8, 12, K, K)


def placeholder(c):
    for x in range(1, 15, 2):
        c.set(x, 1, GREY)
        c.set(x, 14, GREY)
        c.set(1, x, GREY)
        c.set(14, x, GREY)
    c.line(7, 4, 7, 11, GREEN)
    c.line(8, 4, 8, 11, GREEN)
    c.line(4, 7, 11, 7, GREEN)
    c.line(4, 8, 11, 8, GREEN)


# (command, drawing) in strip order.
CELLS = [
    (57603, save), (57607, printer), (57609, preview), (57605, page_setup),
    (57635, cut), (57634, copy), (57637, paste), (33308, find), (33309, find_next),
    (33208, refresh), (33338, add_task), (33339, delete_task), (33230, view_menu), (33217, grid),
    (33200, go), (33201, stop), (33220, history), (33305, smart_whois), (33311, sweep),
    (33322, synchronize), (33209, switch), (33210, close), (33202, options), (33300, font),
    (32969, window_list), (32968, scheduler), (32950, new), (33000, transform),
    (57667, help_topics), (33203, about), (33373, homepage), (33371, feedback), (33372, problem),
    (34101, placeholder),
]


def write_bmp(path, cells):
    width, height = N * len(cells), N
    row = (width * 3 + 3) & ~3
    data = bytearray()
    for y in range(height - 1, -1, -1):  # bottom-up
        line = bytearray()
        for cell in cells:
            for x in range(N):
                r, g, b = cell.px[y][x]
                line += bytes((b, g, r))
        line += b"\0" * (row - len(line))
        data += line
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def main():
    cells = []
    for _, draw in CELLS:
        c = Cell()
        draw(c)
        cells.append(c)
    write_bmp(sys.argv[1], cells)
    # The order for the C++ side, so the two never drift apart.
    print(", ".join(str(cmd) for cmd, _ in CELLS))


if __name__ == "__main__":
    main()
