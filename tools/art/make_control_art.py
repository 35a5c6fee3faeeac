#!/usr/bin/env python3
"""Draws the pictures of the remote-control pages into app/assets: the loading spinner shown
until the vehicle grants control and the control logo of the panels' title row. Standard
library only (the shapes and writers of make_sheet_art.py); the output is deterministic."""
import os

from make_sheet_art import BLUE, LIGHT, WHITE, capsule, circle, compose, rect, ring, union, write_gif, write_png


def wheel_mark(cx, cy, r):
    """A steering wheel: rim, hub and three spokes."""
    return union(ring(cx, cy, r, r * 0.28), circle(cx, cy, r * 0.28),
                 capsule(cx - r, cy, cx + r, cy, r * 0.2), capsule(cx, cy, cx, cy + r, r * 0.2))


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "app", "assets")
    images = os.path.join(root, "images")

    frames = []
    for i in range(12):  # an arc running round a faint ring
        frames.append(compose([(ring(50, 50, 38, 9), LIGHT), (ring(50, 50, 38, 9, start_deg=i * 30, sweep_deg=100), BLUE)],
                              (100, 100), 1.0, WHITE))
    write_gif(os.path.join(images, "loading.gif"), frames, [BLUE, LIGHT], 8)

    # The logo: a blue rounded badge with a white wheel, 72 x 72 (shown 24 points high).
    write_png(os.path.join(images, "control_logo.png"),
              compose([(rect(2, 2, 70, 70, 16), BLUE), (wheel_mark(36, 36, 22), WHITE)], (72, 72), 1.0))


if __name__ == "__main__":
    main()
