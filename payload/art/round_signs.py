"""Signs on a coloured disc or triangle: the check rows' status pictures and the message box
pictures. Drawn on a 64-unit grid."""
from canvas import WHITE, picture
from shapes import arc, circle, grow, polygon, stroke, union

GRID = 64
STROKE = 7.5

QUESTION = union(arc(32, 24, 9.5, STROKE, 190, 260), stroke([(32, 33.5), (32, 38)], STROKE), circle(32, 47.5, 4.6))
TICK = stroke([(19.5, 33), (28, 41.5), (44.5, 24.5)], STROKE)
CROSS = union(stroke([(22, 22), (42, 42)], STROKE), stroke([(42, 22), (22, 42)], STROKE))
INFO = union(circle(32, 18.5, 4.8), stroke([(32, 29), (32, 46)], STROKE + 0.5))
EXCLAMATION = union(stroke([(32, 24), (32, 39)], STROKE), circle(32, 48, 4.4))

DISC = circle(32, 32, 30)
# A triangle with rounded corners: the outline drawn 4.5 units in, then widened by as much.
TRIANGLE = grow(polygon([(32, 11.5), (56.5, 54.5), (7.5, 54.5)]), 4.5)


def status_picture(size, colour, mark):
    return picture(size, GRID, (DISC, colour), (mark, WHITE))


def warning_picture(size):
    return picture(size, GRID, (TRIANGLE, (245, 166, 35, 255)), (EXCLAMATION, WHITE))
