#!/usr/bin/env python3
"""Draws the program's own pictures with nothing but the standard library, so they can be
regenerated on any build machine.

Usage: draw_art.py OUTPUT_FOLDER NAME...
The names are the pictures the build registers as payloads; each must be one drawn here, and
every picture drawn here must be among them, so the two lists cannot drift apart.
"""
import os
import sys

sys.dont_write_bytecode = True  # the script runs from the source tree

import encode  # noqa: E402
import home  # noqa: E402
import mark  # noqa: E402
import round_signs as signs  # noqa: E402
import toolbar  # noqa: E402
from busy import busy_gif  # noqa: E402

GREY = (48, 58, 72, 255)
GREEN = (40, 170, 90, 255)
RED = (210, 60, 50, 255)
BLUE = (30, 110, 220, 255)

# Pictures for a slot are drawn at twice its size, to stay sharp when scaled for the display.
PICTURES = {
    # Check rows (32-pixel slots, drawn large for the check page's scaling).
    "question.png": lambda: encode.png(signs.status_picture(200, GREY, signs.QUESTION)),
    "ok.png": lambda: encode.png(signs.status_picture(200, GREEN, signs.TICK)),
    "fail.png": lambda: encode.png(signs.status_picture(200, RED, signs.CROSS)),
    "busy.gif": lambda: busy_gif(124, 80),
    # Program icon.
    "starsail.ico": lambda: encode.ico([mark.mark(size) for size in (16, 32, 48)]),
    # Home page.
    "home_banner.png": lambda: encode.png(home.banner(2)),
    "home_logo.png": lambda: encode.png(mark.mark(72)),
    "feature_oneclick.png": lambda: encode.png(home.feature(home.ONE_CLICK, 64)),
    "feature_systems.png": lambda: encode.png(home.feature(home.SYSTEMS, 64)),
    "feature_check.png": lambda: encode.png(home.feature(home.CHECK, 64)),
    "feature_speed.png": lambda: encode.png(home.feature(home.SPEED, 64)),
    # Toolbar on the blue banner.
    "toolbar_home.png": lambda: encode.png(toolbar.glyph(toolbar.HOME, 64)),
    "toolbar_reinstall.png": lambda: encode.png(toolbar.glyph(toolbar.REINSTALL, 64)),
    "toolbar_backup.png": lambda: encode.png(toolbar.glyph(toolbar.BACKUP, 64)),
    "toolbar_software.png": lambda: encode.png(toolbar.glyph(toolbar.SOFTWARE, 64)),
    "toolbar_tools.png": lambda: encode.png(toolbar.glyph(toolbar.TOOLS, 64)),
    # Message boxes.
    "box_info.png": lambda: encode.png(signs.status_picture(64, BLUE, signs.INFO)),
    "box_question.png": lambda: encode.png(signs.status_picture(64, BLUE, signs.QUESTION)),
    "box_warning.png": lambda: encode.png(signs.warning_picture(64)),
    "box_error.png": lambda: encode.png(signs.status_picture(64, RED, signs.CROSS)),
}


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: draw_art.py OUTPUT_FOLDER NAME...")
    out, names = sys.argv[1], sys.argv[2:]
    unknown = sorted(set(names) - set(PICTURES))
    unregistered = sorted(set(PICTURES) - set(names))
    if unknown:
        sys.exit(f"draw_art.py draws no picture named {', '.join(unknown)}")
    if unregistered:
        sys.exit(f"draw_art.py draws {', '.join(unregistered)}, which the build does not register")
    os.makedirs(out, exist_ok=True)
    for name in names:
        data = PICTURES[name]()
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
