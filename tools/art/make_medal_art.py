#!/usr/bin/env python3
"""Draws the medals of the ranking list's first three places (gold, silver, copper) into
app/assets/images with the shape helpers of make_sheet_art.py: a ribbon of two bands behind a
round medal with a lighter rim and the place's digit cut out of its face. Deterministic."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_sheet_art import capsule, circle, compose, minus, ring, union, write_png  # noqa: E402

MEDALS = {
    "gold": ((0xF5, 0xB7, 0x23), (0xFF, 0xDB, 0x6E), (0xE8, 0x4A, 0x3C)),
    "silver": ((0xA7, 0xB1, 0xBE), (0xDD, 0xE3, 0xEA), (0x3C, 0x7B, 0xE8)),
    "copper": ((0xC9, 0x7A, 0x42), (0xEB, 0xB0, 0x84), (0x4C, 0xAF, 0x50)),
}

# Digits drawn with strokes on the medal's face (centre 50, 60; about 24 high).
DIGITS = {
    1: union(capsule(50, 48, 50, 72, 7), capsule(44, 53, 50, 48, 7)),
    2: union(ring(50, 54, 7, 6, start_deg=290, sweep_deg=200), capsule(56, 57, 43, 72, 6), capsule(43, 72, 58, 72, 6)),
    3: union(ring(50, 54, 6.5, 6, start_deg=270, sweep_deg=250), ring(50, 66, 7, 6, start_deg=300, sweep_deg=250)),
}


def medal(place, colours):
    face, rim, band = colours
    ribbon = union(capsule(36, 8, 46, 40, 12), capsule(64, 8, 54, 40, 12))
    disc = circle(50, 60, 30)
    inner = minus(circle(50, 60, 24), DIGITS[place])
    return [(ribbon, band), (disc, rim), (inner, face)]


def main():
    images = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "app", "assets", "images")
    for place, name in enumerate(["gold", "silver", "copper"], start=1):
        write_png(os.path.join(images, name + ".png"), compose(medal(place, MEDALS[name]), (100, 100), 1.0))


if __name__ == "__main__":
    main()
