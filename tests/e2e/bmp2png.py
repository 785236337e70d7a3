#!/usr/bin/env python3
"""Converts the 24-bit BMP files the test driver writes into PNG (standard library only).
With --check first, converts nothing: exits 1, naming the file, when a picture is not a window,
that is when one colour covers nearly all of it or it has fewer colours than a frame's bars,
text and borders give (a black or blank capture)."""
import struct
import sys
import zlib


def pixels(data):
    """(width, height, rows of BGR bytes top to bottom) of a 24-bit BMP."""
    off = struct.unpack_from('<I', data, 10)[0]
    w, h = struct.unpack_from('<ii', data, 18)
    stride = (w * 3 + 3) & ~3
    rows = []
    for y in range(abs(h)):
        sy = abs(h) - 1 - y if h > 0 else y
        rows.append(data[off + sy * stride: off + sy * stride + w * 3])
    return w, abs(h), rows


def looks_like_a_window(path):
    w, h, rows = pixels(open(path, 'rb').read())
    if w < 50 or h < 50:
        return False, f'{w}x{h}'
    counts = {}
    for row in rows:
        for x in range(0, len(row), 3):
            px = row[x:x + 3]
            counts[px] = counts.get(px, 0) + 1
    top = max(counts.values()) / (w * h)
    ok = len(counts) >= 4 and top < 0.97
    return ok, f'{len(counts)} colours, the commonest covers {top:.0%}'


def convert(src, dst):
    w, h, bgr_rows = pixels(open(src, 'rb').read())
    rows = []
    for row in bgr_rows:
        rgb = bytearray(len(row))
        rgb[0::3], rgb[1::3], rgb[2::3] = row[2::3], row[1::3], row[0::3]
        rows.append(b'\0' + bytes(rgb))

    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff)

    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(b''.join(rows), 9)) + chunk(b'IEND', b'')
    open(dst, 'wb').write(png)


if __name__ == '__main__':
    if sys.argv[1:2] == ['--check']:
        bad = 0
        for path in sys.argv[2:]:
            ok, what = looks_like_a_window(path)
            print(f'{path}: {what}')
            bad += not ok
        sys.exit(1 if bad else 0)
    for path in sys.argv[1:]:
        convert(path, path[:-4] + '.png')
