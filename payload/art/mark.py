"""The product mark: a white sail under a yellow star on a blue rounded square. The program icon
and the home page's logo are this one drawing at different sizes. Drawn on a 48-unit grid whose
lines fall on whole pixels at 16, 32 and 48 pixels."""
from canvas import WHITE, linear_gradient, picture
from shapes import moved, polygon, rounded_rect, scaled, star_points, union

GRID = 48
STAR_YELLOW = (255, 210, 60, 255)

SQUARE = rounded_rect(0, 0, 48, 48, 9)
SAIL = polygon([(24, 9), (24, 36), (39, 36)])
HULL = polygon([(8, 39), (40, 39), (37, 42), (11, 42)])
STAR = polygon(star_points(13.5, 13.5, 8, 3.4))


def emblem(left, top, factor):
    """The sail (white) and the star (yellow) without their square: the grid's corner at
    (left, top), factor times its size. Returns the two shapes."""
    place = lambda shape: moved(scaled(shape, factor), left, top)
    return place(union(SAIL, HULL)), place(STAR)


def mark(size):
    return picture(size, GRID, (SQUARE, linear_gradient(0, 0, (44, 128, 236, 255), 0, 48, (22, 94, 196, 255))),
                   (union(SAIL, HULL), WHITE), (STAR, STAR_YELLOW))
