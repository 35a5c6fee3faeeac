#!/usr/bin/env python3
"""Draws the map pictures of the vehicle manager's pages (vehicle markers by working state, the
manager's own-position avatar, the stop pin) into app/assets/images, with the shape helpers of
make_sheet_art.py. The stop pin (station_icon.png) is also the station on the staff maps; this
script alone draws it. Deterministic; run it again after changing a shape."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_sheet_art import capsule, circle, compose, minus, rect, union, write_png  # noqa: E402

WHITE = (0xFF, 0xFF, 0xFF)
GREY = (0x8A, 0x94, 0xA6)
GREEN = (0x1A, 0xB3, 0x6B)
BLUE = (0x08, 0x55, 0xF2)
ORANGE = (0xFF, 0x98, 0x00)
RED = (0xF2, 0x40, 0x23)


def vehicle_glyph(cx, cy, s):
    """A small van seen from the side, s pixels wide, centred at (cx, cy)."""
    body = rect(cx - s / 2, cy - s * 0.3, cx + s / 2, cy + s * 0.18, s * 0.08)
    window = rect(cx + s * 0.08, cy - s * 0.22, cx + s * 0.4, cy - s * 0.02, s * 0.04)
    wheels = union(circle(cx - s * 0.27, cy + s * 0.22, s * 0.11), circle(cx + s * 0.27, cy + s * 0.22, s * 0.11))
    return minus(union(body, wheels), window)


def marker(colour):
    size = 40
    ring = circle(20, 20, 19)
    disc = circle(20, 20, 16.5)
    return compose([(ring, WHITE), (disc, colour), (vehicle_glyph(20, 20, 20), WHITE)], (size, size), 1.0)


def avatar():
    size = 36
    head = circle(18, 13, 6)
    shoulders = minus(circle(18, 33, 11), rect(0, 33, 36, 36))
    person = union(head, shoulders)
    return compose([(circle(18, 18, 17.5), WHITE), (circle(18, 18, 15.5), BLUE),
                    (lambda x, y: person(x, y) and circle(18, 18, 15.5)(x, y), WHITE)], (size, size), 1.0)


def station_pin():
    w, h = 30, 40
    head = circle(15, 14, 13)
    tip = lambda x, y: 22 <= y <= 38 and abs(x - 15) <= (38 - y) * 0.55  # noqa: E731
    pin = union(head, tip)
    return compose([(pin, RED), (circle(15, 14, 5.5), WHITE)], (w, h), 1.0)


def main():
    images = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "app", "assets", "images")
    write_png(os.path.join(images, "vehicle_marker.png"), marker(GREY))
    write_png(os.path.join(images, "v_marker_free.png"), marker(GREEN))
    write_png(os.path.join(images, "v_marker_delivering.png"), marker(BLUE))
    write_png(os.path.join(images, "v_marker_return.png"), marker(ORANGE))
    write_png(os.path.join(images, "st_master_avatar.png"), avatar())
    write_png(os.path.join(images, "station_icon.png"), station_pin())
    return 0


if __name__ == "__main__":
    sys.exit(main())
