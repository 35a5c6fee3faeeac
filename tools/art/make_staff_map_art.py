#!/usr/bin/env python3
"""Draws the pictures of the staff map pages into app/assets: the marker backgrounds (blue,
orange, green, red), the person's position dot and the avatar. The station pin these maps show
(images/station_icon.png) is drawn by make_vehicle_manager_art.py alone. Shapes and PNG writing
come from make_sheet_art; the output is deterministic."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_sheet_art import circle, compose, minus, union, write_png  # noqa: E402

WHITE = (0xFF, 0xFF, 0xFF)
BACKGROUNDS = {
    "blue_marker_bg.png": (0x08, 0x55, 0xF2),
    "orange_marker_bg.png": (0xFF, 0x98, 0x00),
    "green_marker_bg.png": (0x19, 0xBE, 0x6B),
    "red_marker_bg.png": (0xF4, 0x43, 0x36),
}


def pin(size):
    """A map pin filling a size × size box: a round head over a point at the bottom centre."""
    r = size * 0.42
    cx, cy = size / 2, r + size * 0.02

    def inside(x, y):
        if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
            return True
        # The point: a triangle from the head's lower chord down to (cx, size).
        top = cy + r * 0.5
        if top <= y <= size:
            half = (size - y) / (size - top) * r * 0.87
            return abs(x - cx) <= half
        return False
    return inside


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "app", "assets")
    public = os.path.join(root, "public")
    images = os.path.join(root, "images")
    size = 75  # drawn at 3x; the pages decode them at the width they need
    for name, colour in BACKGROUNDS.items():
        write_png(os.path.join(public, name), compose([(pin(size), colour)], (size, size), 1.0))

    # The person's position: a blue dot in a white ring with a pale halo.
    write_png(os.path.join(public, "location_icon.png"),
              compose([(circle(30, 30, 29), (0xC9, 0xD6, 0xF7)), (circle(30, 30, 16), WHITE),
                       (circle(30, 30, 11), (0x08, 0x55, 0xF2))], (60, 60), 1.0))

    # The avatar: a grey silhouette in a light circle.
    head = circle(60, 46, 20)
    shoulders = lambda x, y: (x - 60) ** 2 / 38 ** 2 + (y - 112) ** 2 / 40 ** 2 <= 1  # noqa: E731
    disc = circle(60, 60, 60)
    person = minus(union(head, shoulders), lambda x, y: not disc(x, y))
    write_png(os.path.join(images, "mine_avatar.png"),
              compose([(disc, (0xE8, 0xEE, 0xFB)), (person, (0x9E, 0xB4, 0xE8))], (120, 120), 1.0))
    # A butler: an orange dot with a white person, as large as the vehicle marker.
    write_png(os.path.join(public, "butler_marker.png"),
              compose([(circle(30, 30, 29), WHITE), (circle(30, 30, 26), (0xFF, 0x98, 0x00)),
                       (circle(30, 22, 7), WHITE),
                       (lambda x, y: (x - 30) ** 2 / 13 ** 2 + (y - 46) ** 2 / 12 ** 2 <= 1 and y <= 46, WHITE)],
                      (40, 40), 2 / 3))
    # The phone's own position (the location map's layer icon).
    write_png(os.path.join(public, "mine_marker.png"),
              compose([(circle(24, 24, 23), (0xC9, 0xD6, 0xF7)), (circle(24, 24, 12), WHITE),
                       (circle(24, 24, 8), (0x19, 0xBE, 0x6B))], (48, 48), 1.0))
    return 0


if __name__ == "__main__":
    sys.exit(main())
