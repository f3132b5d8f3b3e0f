#!/usr/bin/env python3
"""Draws the pictures of the sample catalogue into root/Daruze/starsail/pics/, with the
program's own drawing kit (payload/art: shapes as signed distances, smooth edges), so the sample
looks like what a publisher ships. Plain Python (zlib only); the pictures come out the same
everywhere:
  python3 server/sample/draw_pictures.py

System pictures fill a 100x70 slot, software and tool pictures 75x75, the rating pictures
100x20; each is drawn at twice its slot, to stay sharp when the list is scaled for the display.
"""

import os
import sys

sys.dont_write_bytecode = True  # the script runs from the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "payload", "art"))

import encode  # noqa: E402
from canvas import WHITE, Canvas, linear_gradient  # noqa: E402
from shapes import (arc, circle, ellipse, grow, moved, outline, polygon, rounded_rect, star_points,  # noqa: E402
                    stroke, subtract)

PICS = os.path.join(HERE, "root", "Daruze", "starsail", "pics")
SCALE = 2  # pixels per design unit: every picture is drawn at twice its slot


def rgba(r, g, b, a=255):
    return (r, g, b, a)


# Systems: a desktop in the system's colours, a window on it and the taskbar; each version
# its own emblem on the desktop. 100 x 70 units.
def desktop(top, bottom, emblem):
    c = Canvas(100 * SCALE, 70 * SCALE, SCALE)
    screen = rounded_rect(0, 0, 100, 70, 7)
    c.fill(screen, linear_gradient(0, 0, top, 0, 70, bottom))
    c.fill(ellipse(78, 8, 44, 26), rgba(255, 255, 255, 34))  # a soft glow at the top right
    emblem(c)
    c.fill(subtract(screen, rounded_rect(-1, -1, 101, 60)), rgba(0, 0, 0, 70))  # the taskbar
    c.fill(circle(8, 65, 2.6), rgba(255, 255, 255, 230))
    for x in (16, 23, 30):
        c.fill(rounded_rect(x - 2.5, 62.5, x + 2.5, 67.5, 1), rgba(255, 255, 255, 110))
    return c


def panes(cx, cy, size, gap):
    """Four window panes in a square."""
    half = size / 2
    shapes = []
    for col in (0, 1):
        for row in (0, 1):
            x0 = cx - half + col * (half + gap / 2)
            x1 = x0 + half - gap / 2
            y0 = cy - half + row * (half + gap / 2)
            y1 = y0 + half - gap / 2
            shapes.append(rounded_rect(x0, y0, x1, y1, 0.8))
    return shapes


def xp_emblem(c):
    # A green hill under a clear sky; the window's panes in the sky.
    c.fill(ellipse(30, 84, 90, 34), linear_gradient(0, 50, rgba(120, 200, 70), 0, 70, rgba(50, 140, 40)))
    for shape in panes(50, 27, 28, 3):
        c.fill(shape, rgba(255, 255, 255, 235))


def seven_emblem(c):
    # A glowing orb with the panes inside.
    c.fill(circle(50, 29, 21), rgba(255, 255, 255, 40))
    c.fill(circle(50, 29, 18), linear_gradient(0, 11, rgba(110, 200, 255), 0, 47, rgba(20, 90, 170)))
    c.fill(ellipse(50, 19, 13, 6), rgba(255, 255, 255, 90))
    for shape in panes(50, 30, 16, 1.8):
        c.fill(shape, WHITE)


def ten_emblem(c):
    # Flat panes, and a beam of light behind them.
    c.fill(polygon([(0, 60), (100, 8), (100, 30)]), rgba(255, 255, 255, 30))
    for shape in panes(50, 29, 28, 2.4):
        c.fill(shape, WHITE)


# Software and tools: a rounded tile in the program's colours with a white glyph, on a
# 75-unit square.
def tile(top, bottom, glyph):
    c = Canvas(75 * SCALE, 75 * SCALE, SCALE)
    body = rounded_rect(2, 2, 73, 73, 14)
    c.fill(moved(body, 0, 1.2), rgba(0, 0, 0, 40))  # a soft drop under the tile
    c.fill(body, linear_gradient(0, 2, top, 0, 73, bottom))
    c.fill(subtract(body, rounded_rect(-1, 37.5, 76, 76)), rgba(255, 255, 255, 26))  # a sheen on the upper half
    glyph(c)
    return c


def archive(c):
    # A carton with a zip running down its middle.
    c.fill(rounded_rect(17, 24, 58, 58, 4), WHITE)
    c.fill(polygon([(17, 24), (24, 15), (51, 15), (58, 24)]), rgba(255, 255, 255, 200))
    for y in range(19, 56, 5):
        c.fill(rounded_rect(35, y, 40, y + 2.6, 0.8), rgba(70, 70, 70))
    c.fill(rounded_rect(33.5, 43, 41.5, 53, 2), rgba(70, 70, 70))


def notepad(c):
    c.fill(rounded_rect(19, 14, 52, 61, 4), WHITE)
    for y in (26, 33, 40, 47):
        c.fill(rounded_rect(24, y, 47 if y != 47 else 39, y + 2.4, 1.2), rgba(80, 150, 50))
    # A pen across the page's corner.
    c.fill(stroke([(44, 56), (60, 34)], 5.5), rgba(255, 220, 90))
    c.fill(polygon([(41.6, 59.6), (42.2, 53.2), (46.8, 56.6)]), rgba(60, 60, 60))


def cone(c):
    c.fill(polygon([(37.5, 12), (52, 53), (23, 53)]), WHITE)
    c.fill(polygon([(32.2, 27), (42.8, 27), (45.6, 35), (29.4, 35)]), rgba(235, 110, 10))
    c.fill(polygon([(27.3, 41), (47.7, 41), (50.2, 48), (24.8, 48)]), rgba(235, 110, 10))
    c.fill(rounded_rect(16, 53, 59, 60, 3), WHITE)


def chip(c):
    for i in range(4):
        x = 24.5 + i * 8.7
        c.fill(rounded_rect(x - 1.6, 13, x + 1.6, 62, 1), rgba(255, 255, 255, 190))
        c.fill(rounded_rect(13, x - 1.6, 62, x + 1.6, 1), rgba(255, 255, 255, 190))
    c.fill(rounded_rect(19, 19, 56, 56, 5), WHITE)
    c.fill(rounded_rect(27, 27, 48, 48, 3), rgba(90, 60, 180))
    c.fill(circle(23.5, 23.5, 1.6), rgba(90, 60, 180))


def disk(c):
    c.fill(rounded_rect(16, 12, 59, 63, 5), WHITE)
    c.fill(circle(37.5, 33, 14), rgba(40, 130, 100))
    c.fill(circle(37.5, 33, 3.2), WHITE)
    c.fill(stroke([(37.5, 33), (48, 51)], 3), rgba(255, 255, 255, 220))
    c.fill(circle(48, 51, 2.8), WHITE)
    for x in (21.5, 53.5):
        for y in (17.5, 57.5):
            c.fill(circle(x, y, 1.4), rgba(150, 190, 175))


def search(c):
    c.fill(outline(circle(33, 32, 13.5), 5.5), WHITE)
    c.fill(stroke([(43, 42.5), (56, 56)], 7), WHITE)
    c.fill(arc(33, 32, 8.5, 2, 200, 70), rgba(255, 255, 255, 150))


def stars(filled):
    c = Canvas(100 * SCALE, 20 * SCALE, SCALE)
    for index in range(5):
        star = grow(polygon(star_points(index * 20 + 10, 10.8, 8.6, 3.7)), 0.5)
        c.fill(star, rgba(245, 179, 1) if index < filled else rgba(214, 218, 226))
    return c


PICTURES = {
    "winxp.png": lambda: desktop(rgba(80, 150, 235), rgba(150, 200, 250), xp_emblem),
    "win7.png": lambda: desktop(rgba(20, 110, 170), rgba(10, 50, 100), seven_emblem),
    "win10.png": lambda: desktop(rgba(0, 90, 190), rgba(0, 40, 110), ten_emblem),
    "7zip.png": lambda: tile(rgba(96, 100, 110), rgba(50, 54, 62), archive),
    "notepadpp.png": lambda: tile(rgba(130, 200, 80), rgba(70, 140, 45), notepad),
    "vlc.png": lambda: tile(rgba(255, 160, 50), rgba(225, 105, 10), cone),
    "cpuz.png": lambda: tile(rgba(130, 100, 220), rgba(80, 55, 170), chip),
    "diskinfo.png": lambda: tile(rgba(70, 175, 135), rgba(25, 110, 85), disk),
    "everything.png": lambda: tile(rgba(240, 95, 90), rgba(185, 45, 55), search),
    "stars4.png": lambda: stars(4),
    "stars5.png": lambda: stars(5),
}


def main():
    os.makedirs(PICS, exist_ok=True)
    for name, draw in PICTURES.items():
        with open(os.path.join(PICS, name), "wb") as out:
            out.write(encode.png(draw()))


if __name__ == "__main__":
    main()
