"""The toolbar's glyphs: white lines on a transparent ground, for the blue banner. Drawn on a
32-unit grid with one line weight."""
from canvas import WHITE, picture
from shapes import arc_arrow, arrow_head, circle, outline, rounded_rect, stroke, subtract, union

GRID = 32
LINE = 2.4

HOME = union(
    stroke([(3.5, 15), (16, 4.5), (28.5, 15)], LINE),
    stroke([(7.5, 13), (7.5, 27.5), (24.5, 27.5), (24.5, 13)], LINE),
    rounded_rect(13, 19, 19, 28.7, 1))

# A circular arrow round a disc.
REINSTALL = union(
    arc_arrow(16, 16, 11.8, LINE, 5, 265, 5, 8.5),
    outline(circle(16, 16, 4.6), LINE))

BACKUP = union(
    outline(rounded_rect(4, 18, 28, 28, 3), LINE),
    circle(22.5, 23, 1.6),
    stroke([(16, 3.5), (16, 11.5)], LINE),
    arrow_head(16, 15.5, 90, 6, 7.5))

SOFTWARE = union(
    outline(rounded_rect(5, 5, 14, 14, 2), LINE),
    outline(rounded_rect(5, 18, 14, 27, 2), LINE),
    outline(rounded_rect(18, 18, 27, 27, 2), LINE),
    stroke([(22.5, 4.5), (22.5, 14.5)], LINE),
    stroke([(17.5, 9.5), (27.5, 9.5)], LINE))

# A wrench: a handle to the lower left, an open jaw to the upper right.
TOOLS = union(
    subtract(circle(20.5, 11.5, 7.5), stroke([(20.5, 11.5), (28, 4)], 5.2)),
    stroke([(19, 13), (6.5, 25.5)], 4.6))


def glyph(shape, size):
    return picture(size, GRID, (shape, WHITE))
