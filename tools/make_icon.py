#!/usr/bin/env python3
"""Writes support/Kormanet.ico, the program's icon: the bronze survey disk the
program draws as its window icon (a rim, a face, a triangle and its centre
point), at 16, 24, 32, 48 and 64 pixels.

Standard library only. Each size is rendered with 4 x 4 samples per pixel and
stored as a 32-bit BMP image with alpha (the classic ICO form every image
reader knows).

    python3 tools/make_icon.py            # writes support/Kormanet.ico
    python3 tools/make_icon.py OUT.ico
"""
import math
import os
import struct
import sys

# Largest first: a reader that takes the first image shows the clearest.
SIZES = (64, 48, 32, 24, 16)
SAMPLES = 4

RIM_PEN = (110, 70, 20)
RIM_FILL = (205, 150, 60)
FACE_PEN = (140, 95, 35)
FACE_FILL = (225, 180, 90)
MARK = (90, 55, 15)

TRIANGLE = ((0.5, 0.26), (0.72, 0.66), (0.28, 0.66))


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def colour_at(x, y):
    """The colour of the unit square's point (x, y), or None (transparent);
    shapes in the order they are painted, the last one on top."""
    c = None
    r = math.hypot(x - 0.5, y - 0.5)
    if r <= 0.46 + 0.02:
        c = RIM_PEN if r >= 0.46 - 0.02 else RIM_FILL
    if r <= 0.34 + 0.01:
        c = FACE_PEN if r >= 0.34 - 0.01 else FACE_FILL
    for i in range(3):
        (ax, ay), (bx, by) = TRIANGLE[i], TRIANGLE[(i + 1) % 3]
        if segment_distance(x, y, ax, ay, bx, by) <= 0.0175:
            c = MARK
    if math.hypot(x - 0.5, y - 0.53) <= 0.035:
        c = MARK
    return c


def render(size):
    """Rows of (r, g, b, a), top row first."""
    rows = []
    n = SAMPLES * SAMPLES
    for py in range(size):
        row = []
        for px in range(size):
            r = g = b = a = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = colour_at((px + (sx + 0.5) / SAMPLES) / size, (py + (sy + 0.5) / SAMPLES) / size)
                    if c:
                        r, g, b, a = r + c[0], g + c[1], b + c[2], a + 1
            row.append((r // a, g // a, b // a, round(255 * a / n)) if a else (0, 0, 0, 0))
        rows.append(row)
    return rows


def bmp_entry(size):
    rows = render(size)
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for (r, g, b, a) in row)
    mask_row = ((size + 31) // 32) * 4
    mask = bytes(mask_row * size)  # all shown: the alpha decides
    return header + pixels + mask


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "support", "Kormanet.ico")
    images = [bmp_entry(s) for s in SIZES]
    data = struct.pack("<HHH", 0, 1, len(SIZES))
    offset = 6 + 16 * len(SIZES)
    for s, img in zip(SIZES, images):
        data += struct.pack("<BBBBHHII", s % 256, s % 256, 0, 0, 1, 32, len(img), offset)
        offset += len(img)
    data += b"".join(images)
    with open(out, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
