"""The home page: its banner illustration and the four feature badges."""
import mark
from canvas import WHITE, Canvas, linear_gradient, picture
from shapes import (arc, arc_arrow, arrow_head, circle, ellipse, grow, polygon, rounded_rect, stroke,
                    subtract, union)

BLUE = (30, 110, 220, 255)
DEEP_BLUE = (22, 94, 196, 255)
LIGHT_BLUE = (120, 170, 240, 255)
PALE_BLUE = (180, 208, 246, 255)
YELLOW = (255, 196, 70, 255)

# Badges: a coloured disc with a white glyph, on a 32-unit grid.
BADGE_GRID = 32
BADGE_DISC = circle(16, 16, 15)

ONE_CLICK = ((255, 140, 40, 255), grow(polygon([(19, 5.5), (10, 17.5), (15.5, 17.5), (13, 26.5), (22, 14), (16.5, 14)]), 0.4))

SYSTEMS = (BLUE, subtract(rounded_rect(8, 9, 24, 23, 2.2),
                          rounded_rect(15.2, 8, 16.8, 24), rounded_rect(7, 15.2, 25, 16.8)))

_SHIELD_SIDE = [(16, 6), (24, 9), (24, 16), (23.2, 19.6), (21.3, 22.6), (18.8, 24.9), (16, 26.5)]
_SHIELD = polygon(_SHIELD_SIDE + [(32 - x, y) for x, y in reversed(_SHIELD_SIDE[1:-1])])
CHECK = ((40, 170, 90, 255), subtract(grow(_SHIELD, 0.6), stroke([(12.2, 16.3), (15, 19.2), (20.2, 13.5)], 2.3)))

SPEED = ((125, 90, 230, 255), union(
    arc(16, 18, 9, 2.4, 150, 240),
    stroke([(16, 18), (21, 12.5)], 2.4),
    circle(16, 18, 2.6)))


def feature(badge, size):
    colour, glyph = badge
    return picture(size, BADGE_GRID, (BADGE_DISC, colour), (glyph, WHITE))


# The banner: a monitor showing the mark and a progress bar, a refresh badge at its corner,
# on a pale blue backdrop; 286 x 168 units.
BANNER_SIZE = (286, 168)


def sparkle(cx, cy, radius):
    """A four-pointed twinkle."""
    r, w = radius, radius * 0.28
    return polygon([(cx, cy - r), (cx + w, cy - w), (cx + r, cy), (cx + w, cy + w),
                    (cx, cy + r), (cx - w, cy + w), (cx - r, cy), (cx - w, cy - w)])


def cloud(cx, cy, width):
    u = width / 10
    return union(rounded_rect(cx - 5 * u, cy, cx + 5 * u, cy + 3 * u, 1.5 * u),
                 circle(cx - 1.5 * u, cy + 0.2 * u, 2.6 * u), circle(cx + 1.8 * u, cy + 0.8 * u, 2 * u))


def refresh_arrows(cx, cy, radius, width):
    """Two arrows chasing each other round a circle."""
    return union(*(arc_arrow(cx, cy, radius, width, start, 120, width * 1.3, width * 2.6) for start in (200, 20)))


def banner(scale):
    w, h = BANNER_SIZE
    c = Canvas(w * scale, h * scale, scale, WHITE)
    c.fill(ellipse(143, 84, 122, 76), linear_gradient(0, 8, (220, 234, 255, 255), 0, 160, (238, 245, 255, 255)))
    c.fill(cloud(50, 96, 30), WHITE)
    c.fill(cloud(240, 52, 26), WHITE)
    for x, y, r, colour in ((34, 104, 2.5, PALE_BLUE), (260, 112, 3.5, PALE_BLUE), (248, 24, 2, YELLOW)):
        c.fill(circle(x, y, r), colour)
    for x, y, r, colour in ((30, 36, 6, YELLOW), (258, 86, 5, LIGHT_BLUE), (222, 20, 4, LIGHT_BLUE), (60, 130, 4, YELLOW)):
        c.fill(sparkle(x, y, r), colour)
    # Ground shadow, stand, monitor.
    c.fill(ellipse(143, 146, 78, 5), (214, 228, 248, 255))
    c.fill(polygon([(134, 112), (152, 112), (156, 137), (130, 137)]), (176, 200, 236, 255))
    c.fill(rounded_rect(112, 134, 174, 142, 4), (150, 182, 228, 255))
    c.fill(rounded_rect(70, 20, 216, 118, 8), (32, 58, 110, 255))
    c.fill(rounded_rect(76, 26, 210, 108, 3), linear_gradient(0, 26, (64, 150, 246, 255), 0, 108, DEEP_BLUE))
    c.fill(circle(143, 113, 1.6), (120, 150, 200, 255))
    # The mark on the screen, then a progress bar.
    sail, star = mark.emblem(143 - 24 * 1.1, 30, 1.1)
    c.fill(sail, WHITE)
    c.fill(star, mark.STAR_YELLOW)
    c.fill(rounded_rect(104, 90, 182, 96, 3), (255, 255, 255, 80))
    c.fill(rounded_rect(104, 90, 156, 96, 3), WHITE)
    # A download card over the monitor's left edge.
    c.fill(rounded_rect(43, 49, 105, 79, 5), (22, 94, 196, 40))
    c.fill(rounded_rect(42, 47, 104, 77, 5), WHITE)
    c.fill(circle(57, 62, 8), BLUE)
    c.fill(union(stroke([(57, 57.5), (57, 64)], 2.2), arrow_head(57, 67, 90, 4, 6)), WHITE)
    c.fill(rounded_rect(70, 56, 96, 59.5, 1.75), (196, 214, 240, 255))
    c.fill(rounded_rect(70, 64.5, 86, 68, 1.75), (196, 214, 240, 255))
    # The refresh badge over the monitor's corner.
    c.fill(circle(210, 110, 19), WHITE)
    c.fill(circle(210, 110, 16), (255, 150, 40, 255))
    c.fill(refresh_arrows(210, 110, 8.5, 3), WHITE)
    return c
