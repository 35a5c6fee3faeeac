#!/usr/bin/env python3
"""Draws the pictures of the settings list (shop, community, version and deletion icons) and
the top picture of the app-update dialog into app/assets/images, with the shape helpers of
make_sheet_art.py. Deterministic; run it again after changing a shape."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_sheet_art import (BLUE, WHITE, capsule, circle, compose, minus, rect, ring,  # noqa: E402
                            union, write_png)

LIGHT_BLUE = (0x4F, 0xE1, 0xFE)
PALE = (0xDD, 0xE8, 0xFE)
RED = (0xF2, 0x4E, 0x4E)
ORANGE = (0xFF, 0x9F, 0x2E)
GREEN = (0x2E, 0xBD, 0x6B)


def people():
    """Two heads and shoulders (community)."""
    return union(circle(38, 36, 12), rect(20, 54, 56, 78, 12), circle(66, 40, 10), rect(52, 58, 82, 78, 10))


def tag():
    """A version tag: a rounded square with "V"."""
    body = rect(18, 18, 82, 82, 16)
    v = union(capsule(36, 36, 50, 66, 8), capsule(64, 36, 50, 66, 8))
    return minus(body, v)


def bin_():
    """A waste bin (account deletion)."""
    lid = rect(22, 24, 78, 32, 3)
    handle = rect(40, 16, 60, 26, 3)
    can = minus(rect(28, 36, 72, 84, 6), union(rect(40, 46, 44, 74), rect(56, 46, 60, 74)))
    return union(lid, handle, can)


def update_top(w, h):
    """The dialog's top picture: a blue field with a light wave and a rocket."""
    def field(x, y):
        return True

    def wave(x, y):
        return y > h * 0.78 + math.sin(x / w * math.pi * 2) * h * 0.06

    rocket = union(rect(w * 0.70, h * 0.18, w * 0.80, h * 0.58, w * 0.05),
                   circle(w * 0.75, h * 0.24, w * 0.05))
    window = circle(w * 0.75, h * 0.34, w * 0.022)
    fins = union(capsule(w * 0.68, h * 0.50, w * 0.64, h * 0.62, w * 0.025),
                 capsule(w * 0.82, h * 0.50, w * 0.86, h * 0.62, w * 0.025))
    flame = capsule(w * 0.75, h * 0.60, w * 0.75, h * 0.70, w * 0.03)
    stars = union(circle(w * 0.15, h * 0.22, 3), circle(w * 0.30, h * 0.12, 2), circle(w * 0.52, h * 0.30, 2.5))
    return [(field, BLUE), (stars, PALE), (fins, LIGHT_BLUE), (rocket, WHITE), (window, BLUE),
            (flame, ORANGE), (wave, WHITE)]


def main():
    images = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "app", "assets", "images")
    icon, scale = (48, 48), 0.48
    write_png(os.path.join(images, "community_icon.png"), compose([(people(), GREEN)], icon, scale))
    write_png(os.path.join(images, "version_icon.png"), compose([(tag(), BLUE)], icon, scale))
    write_png(os.path.join(images, "delete_icon.png"), compose([(bin_(), RED)], icon, scale))
    w, h = 280, 123
    write_png(os.path.join(images, "xupdate_bg_app_top.png"), compose(update_top(w, h), (w * 2, h * 2), 2.0))


if __name__ == "__main__":
    main()
