"""Shapes as signed distances: a shape is a function (x, y) -> distance to its outline, negative
inside. Every shape here never overstates the distance (it is exact or a lower bound), which is
what lets the canvas skip whole tiles far from an outline and shade only the pixels near one."""
import math


def circle(cx, cy, radius):
    return lambda x, y: math.hypot(x - cx, y - cy) - radius


def ellipse(cx, cy, rx, ry):
    """A bound, not exact: fine for soft shapes such as shadows and backdrops."""
    short = min(rx, ry)
    return lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1) * short


def rounded_rect(x0, y0, x1, y1, radius=0.0):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - radius, (y1 - y0) / 2 - radius

    def distance(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - radius
    return distance


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def stroke(points, width):
    """A line through points with round ends and joints."""
    half = width / 2
    pairs = list(zip(points, points[1:]))
    return lambda x, y: min(segment_distance(x, y, ax, ay, bx, by) for (ax, ay), (bx, by) in pairs) - half


def polygon(points):
    """Any simple polygon, exact distance (points in either order)."""
    edges = [(ax, ay, bx, by) for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1])]

    def distance(x, y):
        nearest, inside = math.inf, False
        for ax, ay, bx, by in edges:
            nearest = min(nearest, segment_distance(x, y, ax, ay, bx, by))
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                inside = not inside
        return -nearest if inside else nearest
    return distance


def star_points(cx, cy, outer, inner, tips=5, turn_deg=0.0):
    """Corners of a star whose first tip points up (turned clockwise by turn_deg)."""
    points = []
    for k in range(tips * 2):
        angle = math.radians(turn_deg) + math.pi * k / tips
        radius = outer if k % 2 == 0 else inner
        points.append((cx + radius * math.sin(angle), cy - radius * math.cos(angle)))
    return points


def arc(cx, cy, radius, width, start_deg, sweep_deg):
    """A stroke along a circle with round ends, from start_deg turning clockwise on screen
    (y down) by sweep_deg; 0 degrees points right."""
    half = width / 2
    start = math.radians(start_deg) % (2 * math.pi)
    sweep = math.radians(sweep_deg)
    ends = [(cx + radius * math.cos(a), cy + radius * math.sin(a)) for a in (start, start + sweep)]

    def distance(x, y):
        angle = (math.atan2(y - cy, x - cx) - start) % (2 * math.pi)
        if angle <= sweep:
            return abs(math.hypot(x - cx, y - cy) - radius) - half
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - half
    return distance


def point_on_circle(cx, cy, radius, deg):
    return cx + radius * math.cos(math.radians(deg)), cy + radius * math.sin(math.radians(deg))


def arc_arrow(cx, cy, radius, width, start_deg, sweep_deg, head_length, head_width):
    """An arc (see arc) ending in an arrow head that carries on clockwise."""
    end = start_deg + sweep_deg
    bx, by = point_on_circle(cx, cy, radius, end)
    heading = math.radians(end + 90)
    tip = (bx + head_length * math.cos(heading), by + head_length * math.sin(heading))
    return union(arc(cx, cy, radius, width, start_deg, sweep_deg), arrow_head(*tip, math.degrees(heading), head_length, head_width))


def arrow_head(tip_x, tip_y, towards_deg, length, width):
    """A triangle pointing towards_deg (screen angle, y down) with its tip at the point."""
    a = math.radians(towards_deg)
    ux, uy = math.cos(a), math.sin(a)
    bx, by = tip_x - ux * length, tip_y - uy * length
    return polygon([(tip_x, tip_y), (bx - uy * width / 2, by + ux * width / 2), (bx + uy * width / 2, by - ux * width / 2)])


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def intersection(*shapes):
    return lambda x, y: max(s(x, y) for s in shapes)


def subtract(shape, *holes):
    return lambda x, y: max(shape(x, y), -min(h(x, y) for h in holes))


def grow(shape, by):
    """The shape widened (or, with a negative amount, narrowed) evenly; widening rounds corners."""
    return lambda x, y: shape(x, y) - by


def outline(shape, width):
    """A band of the given width centred on the shape's outline."""
    half = width / 2
    return lambda x, y: abs(shape(x, y)) - half


def moved(shape, dx, dy):
    return lambda x, y: shape(x - dx, y - dy)


def scaled(shape, factor):
    """The shape drawn factor times larger about the origin."""
    return lambda x, y: shape(x / factor, y / factor) * factor
