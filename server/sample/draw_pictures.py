#!/usr/bin/env python3
"""Draws the pictures of the sample catalogue into root/Daruze/starsail/pics/.

Plain Python (zlib only), so the pictures can be drawn again anywhere and come out the same:
  python3 server/sample/draw_pictures.py

System pictures are 100x70, software and tool pictures 75x75 (the sizes the item layouts give
them), the rating pictures 100x20. The tiles are abstract: a colour and a short label.
"""

import math
import os
import struct
import zlib

PICS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "root", "Daruze", "starsail", "pics")

# 5x7 glyphs of the few characters the labels use.
GLYPHS = {
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "C": ["01111", "10000", "10000", "10000", "10000", "10000", "01111"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "01010", "01010", "00100"],
    "X": ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    "Z": ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
    "+": ["00000", "00100", "00100", "11111", "00100", "00100", "00000"],
}

SUPERSAMPLE = 4


def write_png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples."""
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
                  + chunk(b"IEND", b""))


def render(width, height, colour_at):
    """colour_at(x, y) gives (r, g, b) or None for a point; each pixel averages a 4x4 grid."""
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            total, hits = [0, 0, 0], 0
            for sy in range(SUPERSAMPLE):
                for sx in range(SUPERSAMPLE):
                    colour = colour_at(px + (sx + 0.5) / SUPERSAMPLE, py + (sy + 0.5) / SUPERSAMPLE)
                    if colour:
                        hits += 1
                        total = [t + c for t, c in zip(total, colour)]
            if hits:
                row.append(tuple(round(t / hits) for t in total) + (round(255 * hits / SUPERSAMPLE ** 2),))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def inside_rounded_rect(x, y, width, height, radius):
    cx = min(max(x, radius), width - radius)
    cy = min(max(y, radius), height - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def label_cell(label, width, height, scale, x, y):
    """True when (x, y) falls on a lit cell of the label, centred in the picture."""
    text_width = (len(label) * 6 - 1) * scale
    left, top = (width - text_width) / 2, (height - 7 * scale) / 2
    column, row = int((x - left) // scale), int((y - top) // scale)
    if x < left or y < top or row >= 7 or column >= len(label) * 6:
        return False
    glyph, offset = divmod(column, 6)
    return offset < 5 and GLYPHS[label[glyph]][row][offset] == "1"


def tile(label, width, height, top_colour, bottom_colour, scale):
    def colour_at(x, y):
        if not inside_rounded_rect(x, y, width, height, 8):
            return None
        if label_cell(label, width, height, scale, x, y):
            return (255, 255, 255)
        t = y / height
        return tuple(round(a + (b - a) * t) for a, b in zip(top_colour, bottom_colour))
    return render(width, height, colour_at)


def inside_star(x, y, cx, cy, outer, inner):
    """Point-in-polygon test for a five-pointed star."""
    points = []
    for k in range(10):
        angle = -math.pi / 2 + k * math.pi / 5
        radius = outer if k % 2 == 0 else inner
        points.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    inside = False
    for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            inside = not inside
    return inside


def stars(filled):
    def colour_at(x, y):
        index = int(x // 20)
        if inside_star(x, y, index * 20 + 10, 10.5, 9.5, 4):
            return (245, 179, 1) if index < filled else (208, 208, 208)
        return None
    return render(100, 20, colour_at)


PICTURES = [
    # name, label, size, colours, label scale
    ("winxp.png", "XP", (100, 70), (64, 145, 230), (22, 84, 170), 4),
    ("win7.png", "7", (100, 70), (40, 170, 200), (18, 96, 150), 5),
    ("win10.png", "10", (100, 70), (0, 120, 215), (0, 60, 140), 5),
    ("7zip.png", "7Z", (75, 75), (90, 90, 90), (30, 30, 30), 4),
    ("notepadpp.png", "N++", (75, 75), (120, 190, 70), (60, 130, 40), 3),
    ("vlc.png", "VLC", (75, 75), (255, 150, 30), (220, 100, 0), 3),
    ("cpuz.png", "CPU", (75, 75), (110, 80, 200), (60, 40, 140), 3),
    ("diskinfo.png", "HDD", (75, 75), (60, 160, 120), (20, 100, 80), 3),
    ("everything.png", "EV", (75, 75), (230, 80, 80), (170, 40, 50), 4),
]


def main():
    os.makedirs(PICS, exist_ok=True)
    for name, label, (width, height), top, bottom, scale in PICTURES:
        write_png(os.path.join(PICS, name), width, height, tile(label, width, height, top, bottom, scale))
    for filled in (4, 5):
        write_png(os.path.join(PICS, "stars%d.png" % filled), 100, 20, stars(filled))


if __name__ == "__main__":
    main()
