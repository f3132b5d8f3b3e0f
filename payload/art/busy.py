"""The busy picture: twelve dots on a ring, the bright one moving a step per frame."""
import math

import gif

DOTS = 12


def busy_gif(size, delay_ms):
    """Palette index 0 is transparent; 1 to 12 run from the bright dot to the faintest."""
    palette = [(255, 255, 255)]
    for k in range(DOTS):
        fade = k / (DOTS - 1)
        palette.append(tuple(round(c + (235 - c) * fade) for c in (30, 110, 220)))
    centres = [(size / 2 + size * 0.36 * math.cos(2 * math.pi * k / DOTS),
                size / 2 + size * 0.36 * math.sin(2 * math.pi * k / DOTS)) for k in range(DOTS)]
    radius = size * 0.075
    # Which dot covers each pixel (or none), the same for every frame.
    cover = []
    for py in range(size):
        for px in range(size):
            x, y = px + 0.5, py + 0.5
            cover.append(next((k for k, (cx, cy) in enumerate(centres)
                               if (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2), None))
    frames = [[0 if k is None else 1 + (f - k) % DOTS for k in cover] for f in range(DOTS)]
    return gif.animation(size, size, palette, frames, delay_ms)
