#!/usr/bin/env python3
"""Draws the raster pictures of the scan page and the order map pages into app/assets: the scan
line, the start and finish markers and the delivery marker. Uses the shapes and the PNG writer
of make_sheet_art.py; deterministic. Run it again after changing a shape."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_sheet_art import circle, compose, minus, rect, union, write_png  # noqa: E402

BLUE = (0x08, 0x55, 0xF2)
GREEN = (0x1F, 0xB4, 0x5A)
ORANGE = (0xFF, 0x8A, 0x00)
WHITE = (0xFF, 0xFF, 0xFF)


def pin(cx, top, r, tip):
    """A map pin: a circle of radius r whose centre is r below `top`, narrowing to a tip at `tip`."""
    cy = top + r

    def inside(x, y):
        if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
            return True
        if y < cy or y > tip:
            return False
        half = r * (tip - y) / (tip - cy)
        return abs(x - cx) <= half * 0.92
    return inside


def scan_line(path):
    # A bright horizontal line fading out at both ends, over a soft glow.
    w, h = 300, 6
    pixels = []
    for y in range(h):
        row = []
        for x in range(w):
            along = math.sin(math.pi * (x + 0.5) / w)
            across = 1.0 - abs((y + 0.5) - h / 2) / (h / 2)
            a = max(0.0, min(1.0, along * across ** 1.5))
            row.append([0x3D, 0xD6, 0x8C, round(a * 255)])
        pixels.append(row)
    write_png(path, pixels)


def marker(path, colour, scale):
    size = (int(32 * scale), int(42 * scale))
    body = pin(16, 1, 13, 41)
    write_png(path, compose([(body, colour), (circle(16, 14, 5.5), WHITE)], size, scale))


def location_icon(path, scale):
    size = (int(24 * scale), int(24 * scale))
    write_png(path, compose([(circle(12, 12, 11), WHITE), (circle(12, 12, 9), BLUE),
                             (circle(12, 12, 4), WHITE)], size, scale))


def delivery_icon(path, scale):
    size = (int(40 * scale), int(50 * scale))
    body = pin(20, 1, 17, 49)
    house = union(minus(rect(12, 14, 28, 26), rect(17.5, 19, 22.5, 26)),
                  lambda x, y: 10 <= x <= 30 and 6 <= y <= 14 and abs(x - 20) <= (y - 6) * 1.25 + 0.5)
    write_png(path, compose([(body, ORANGE), (house, WHITE)], size, scale))


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "app", "assets")
    scan_line(os.path.join(root, "images", "scan_line.png"))
    for suffix, scale in (("", 1), ("@2x", 2), ("@3x", 3)):
        marker(os.path.join(root, "public", f"finished_marker{suffix}.png"), GREEN, scale)
        location_icon(os.path.join(root, "public", f"location_icon{suffix}.png"), scale)
        delivery_icon(os.path.join(root, "images", f"delivery_icon_lage{suffix}.png"), scale)


if __name__ == "__main__":
    main()
