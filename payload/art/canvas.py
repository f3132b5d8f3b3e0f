"""An RGBA canvas that paints shapes (signed distances, see shapes.py) with analytic edge
coverage: a pixel is covered in proportion to how far inside the outline its centre lies, within
half a pixel. Shapes are laid out in design units; scale says how many pixels one unit spans, so
one drawing serves every size of a picture."""
import math

WHITE = (255, 255, 255, 255)
TILE = 8
# A tile whose centre lies this far (in pixels) from an outline is wholly inside or outside it.
TILE_REACH = TILE / math.sqrt(2) + 0.5


class Canvas:
    def __init__(self, width, height, scale=1.0, background=(0, 0, 0, 0)):
        self.width, self.height, self.scale = width, height, scale
        # Premultiplied red, green, blue and alpha, 0 to 1, row by row.
        alpha = background[3] / 255
        self.channels = [[c / 255 * alpha] * (width * height) for c in background[:3]] + [[alpha] * (width * height)]

    def fill(self, shape, paint):
        """Paints shape with paint: an (r, g, b, a) colour of 0-255 values, or a function of the
        design point that returns one (a gradient)."""
        s = self.scale
        red, green, blue, opacity = self.channels
        colour_at = paint if callable(paint) else (lambda x, y: paint)
        for ty in range(0, self.height, TILE):
            for tx in range(0, self.width, TILE):
                x1, y1 = min(tx + TILE, self.width), min(ty + TILE, self.height)
                d = shape((tx + x1) / 2 / s, (ty + y1) / 2 / s) * s
                if d >= TILE_REACH:
                    continue
                solid = d <= -TILE_REACH
                for py in range(ty, y1):
                    cy = (py + 0.5) / s
                    for px in range(tx, x1):
                        cx = (px + 0.5) / s
                        coverage = 1.0 if solid else min(1.0, 0.5 - shape(cx, cy) * s)
                        if coverage <= 0:
                            continue
                        r, g, b, a = colour_at(cx, cy)
                        alpha = a / 255 * coverage
                        keep = 1 - alpha
                        at = py * self.width + px
                        red[at] = r / 255 * alpha + red[at] * keep
                        green[at] = g / 255 * alpha + green[at] * keep
                        blue[at] = b / 255 * alpha + blue[at] * keep
                        opacity[at] = alpha + opacity[at] * keep

    def rows(self):
        """The pixels as rows of straight (not premultiplied) 8-bit RGBA bytes."""
        red, green, blue, opacity = self.channels
        out = []
        for y in range(self.height):
            row = bytearray()
            for at in range(y * self.width, (y + 1) * self.width):
                a = opacity[at]
                if a <= 0:
                    row += b"\0\0\0\0"
                    continue
                k = 255 / a
                row += bytes((min(255, int(red[at] * k + 0.5)), min(255, int(green[at] * k + 0.5)),
                              min(255, int(blue[at] * k + 0.5)), min(255, int(a * 255 + 0.5))))
            out.append(bytes(row))
        return out


def linear_gradient(x0, y0, c0, x1, y1, c1):
    """Paint that runs from colour c0 at (x0, y0) to c1 at (x1, y1), constant across."""
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy
    (r0, g0, b0, a0), (r1, g1, b1, a1) = c0, c1

    def paint(x, y):
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
        return r0 + (r1 - r0) * t, g0 + (g1 - g0) * t, b0 + (b1 - b0) * t, a0 + (a1 - a0) * t
    return paint


def picture(size, grid, *layers):
    """A square picture of size pixels laid out on a grid-unit square: each layer a (shape, paint)
    painted in order."""
    c = Canvas(size, size, size / grid)
    for shape, paint in layers:
        c.fill(shape, paint)
    return c
