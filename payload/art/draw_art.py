#!/usr/bin/env python3
"""Draws the program's own pictures (status pictures, program icon) with nothing but the
standard library, so they can be regenerated on any build machine.

Usage: draw_art.py OUTPUT_FOLDER
"""
import math
import os
import struct
import sys
import zlib

SUPERSAMPLE = 4


class Canvas:
    """An RGBA canvas drawn with coverage tests at SUPERSAMPLE x SUPERSAMPLE points per pixel."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = [[(0, 0, 0, 0)] * width for _ in range(height)]

    def fill(self, inside, colour):
        """Blends colour over every pixel in proportion to the samples for which inside(x, y) holds."""
        n = SUPERSAMPLE
        for py in range(self.height):
            row = self.pixels[py]
            for px in range(self.width):
                hits = 0
                for sy in range(n):
                    for sx in range(n):
                        if inside(px + (sx + 0.5) / n, py + (sy + 0.5) / n):
                            hits += 1
                if hits:
                    row[px] = blend(row[px], colour, hits / (n * n))

    def png(self):
        raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in self.pixels)
        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")

    def ico(self):
        """A one-image icon file with a 32-bit DIB and its AND mask (as Windows XP reads them)."""
        w, h = self.width, self.height
        xor = b"".join(bytes((b, g, r, a)) for row in reversed(self.pixels) for (r, g, b, a) in row)
        mask_stride = ((w + 31) // 32) * 4
        mask = bytearray()
        for row in reversed(self.pixels):
            bits = bytearray(mask_stride)
            for x, (_, _, _, a) in enumerate(row):
                if a == 0:
                    bits[x // 8] |= 0x80 >> (x % 8)
            mask += bits
        info = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
        image = info + xor + bytes(mask)
        directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(image), 22)
        return directory + image


def blend(under, colour, coverage):
    r, g, b, a = colour
    a = a / 255 * coverage
    ur, ug, ub, ua = under
    ua /= 255
    out_a = a + ua * (1 - a)
    if out_a == 0:
        return (0, 0, 0, 0)
    mix = lambda c, u: round((c * a + u * ua * (1 - a)) / out_a)
    return (mix(r, ur), mix(g, ug), mix(b, ub), round(out_a * 255))


def circle(cx, cy, radius):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def ring_arc(cx, cy, r_in, r_out, start_deg, end_deg):
    """Points of a ring between two angles (degrees, counter-clockwise from +x, y up)."""
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        if not r_in <= d <= r_out:
            return False
        angle = math.degrees(math.atan2(cy - y, x - cx)) % 360
        return start_deg <= angle <= end_deg if start_deg <= end_deg else angle >= start_deg or angle <= end_deg
    return inside


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def status_picture(size, colour, mark):
    """A round status picture: a coloured disc with a white mark drawn by mark(canvas, size)."""
    c = Canvas(size, size)
    c.fill(circle(size / 2, size / 2, size * 0.47), colour)
    mark(c, size)
    return c


WHITE = (255, 255, 255, 255)


def question_mark(c, s):
    c.fill(ring_arc(s * 0.5, s * 0.4, s * 0.1, s * 0.18, 300, 180), WHITE)
    c.fill(rect(s * 0.455, s * 0.5, s * 0.545, s * 0.64), WHITE)
    c.fill(circle(s * 0.5, s * 0.76, s * 0.055), WHITE)


def tick_mark(c, s):
    def inside(x, y):
        u, v = x / s, y / s
        near = lambda ax, ay, bx, by: segment_distance(u, v, ax, ay, bx, by) <= 0.055
        return near(0.28, 0.52, 0.44, 0.68) or near(0.44, 0.68, 0.74, 0.34)
    c.fill(inside, WHITE)


def cross_mark(c, s):
    def inside(x, y):
        u, v = x / s, y / s
        near = lambda ax, ay, bx, by: segment_distance(u, v, ax, ay, bx, by) <= 0.055
        return near(0.32, 0.32, 0.68, 0.68) or near(0.68, 0.32, 0.32, 0.68)
    c.fill(inside, WHITE)


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def lzw_encode(indices, min_code_size):
    """GIF's variable-length LZW, codes packed from the least significant bit."""
    clear_code, end_code = 1 << min_code_size, (1 << min_code_size) + 1
    out, state = bytearray(), {"bits": 0, "count": 0}

    def emit(code, size):
        state["bits"] |= code << state["count"]
        state["count"] += size
        while state["count"] >= 8:
            out.append(state["bits"] & 0xFF)
            state["bits"] >>= 8
            state["count"] -= 8

    def fresh_table():
        return {(i,): i for i in range(clear_code)}, end_code + 1, min_code_size + 1

    table, next_code, code_size = fresh_table()
    emit(clear_code, code_size)
    word = ()
    for index in indices:
        longer = word + (index,)
        if longer in table:
            word = longer
            continue
        emit(table[word], code_size)
        if next_code < 4096:
            table[longer] = next_code
            next_code += 1
            if next_code > (1 << code_size) and code_size < 12:
                code_size += 1
        else:
            emit(clear_code, code_size)
            table, next_code, code_size = fresh_table()
        word = (index,)
    if word:
        emit(table[word], code_size)
    emit(end_code, code_size)
    if state["count"]:
        out.append(state["bits"] & 0xFF)
    return bytes(out)


def busy_gif(size, frames, delay_ms):
    """An animated spinner: twelve dots on a ring, the bright one moving a step per frame.
    Palette index 0 is transparent; 1 to 12 run from the bright dot to the faintest."""
    dots = 12
    palette = [(255, 255, 255)]
    for k in range(dots):
        fade = k / (dots - 1)
        palette.append(tuple(round(c + (235 - c) * fade) for c in (30, 110, 220)))
    palette += [(0, 0, 0)] * (16 - len(palette))
    centres = [(size / 2 + size * 0.36 * math.cos(2 * math.pi * k / dots),
                size / 2 + size * 0.36 * math.sin(2 * math.pi * k / dots)) for k in range(dots)]
    radius = size * 0.075
    # Which dot covers each pixel (or none), the same for every frame.
    cover = []
    for py in range(size):
        for px in range(size):
            x, y = px + 0.5, py + 0.5
            cover.append(next((k for k, (cx, cy) in enumerate(centres)
                               if (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2), None))
    gif = bytearray(b"GIF89a" + struct.pack("<HHBBB", size, size, 0xF3, 0, 0))
    gif += b"".join(bytes(c) for c in palette)
    gif += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop for ever
    for f in range(frames):
        indices = [0 if k is None else 1 + (f - k) % dots for k in cover]
        gif += b"\x21\xF9\x04" + struct.pack("<BHBB", (2 << 2) | 1, delay_ms // 10, 0, 0)
        gif += b"\x2C" + struct.pack("<HHHHB", 0, 0, size, size, 0)
        data = lzw_encode(indices, 4)
        gif += b"\x04"
        for at in range(0, len(data), 255):
            block = data[at:at + 255]
            gif += bytes([len(block)]) + block
        gif += b"\x00"
    gif += b"\x3B"
    return bytes(gif)


def program_icon(size):
    """A sail under a star on a blue rounded square."""
    c = Canvas(size, size)
    r = size * 0.18
    def rounded(x, y):
        cx = min(max(x, r), size - r)
        cy = min(max(y, r), size - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    c.fill(rounded, (30, 110, 220, 255))
    def sail(x, y):
        u, v = x / size, y / size
        return 0.3 <= v <= 0.78 and 0.48 <= u <= 0.48 + (v - 0.3) * 0.62
    c.fill(sail, WHITE)
    c.fill(lambda x, y: 0.44 * size <= x <= 0.47 * size and 0.25 * size <= y <= 0.82 * size, WHITE)
    c.fill(lambda x, y: 0.22 * size <= x <= 0.8 * size and 0.8 * size <= y <= 0.85 * size, WHITE)
    def star(x, y):
        cx, cy, outer, inner = 0.27 * size, 0.3 * size, 0.13 * size, 0.055 * size
        angle = math.atan2(y - cy, x - cx) + math.pi / 2
        d = math.hypot(x - cx, y - cy)
        k = (angle % (2 * math.pi / 5)) / (2 * math.pi / 5)
        limit = inner + (outer - inner) * abs(2 * k - 1)
        return d <= limit
    c.fill(star, (255, 214, 64, 255))
    return c


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    files = {
        "question.png": status_picture(200, (48, 58, 72, 255), question_mark).png(),
        "ok.png": status_picture(200, (40, 170, 90, 255), tick_mark).png(),
        "fail.png": status_picture(200, (210, 60, 50, 255), cross_mark).png(),
        "busy.gif": busy_gif(124, 12, 80),
        "starsail.ico": program_icon(48).ico(),
    }
    for name, data in files.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
