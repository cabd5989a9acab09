#!/usr/bin/env python3
"""Checks the interior-camera picture of car 2 against its chase-camera picture, with nothing but
the standard library.

driver_interior_check.py INTERIOR CHASE
  - in the interior view, the lower left of the middle (where the steering wheel is, above the
    on-screen arrows) shows the driver's red jacket sleeves and skin-coloured hands;
  - in the chase view the same area shows neither (car 2 is green; its lamps are further right).
Prints one line naming what is wrong and exits 1 when a check fails.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import png_tools  # noqa: E402

AREA = (0.12, 0.5, 0.45, 0.85)  # shares of the picture: x0, y0, x1, y1


def shares(image):
    w, h, ch, rows = image
    x0, y0, x1, y1 = int(AREA[0] * w), int(AREA[1] * h), int(AREA[2] * w), int(AREA[3] * h)
    sleeve = hand = total = 0
    for y in range(y0, y1, 2):
        line = rows[y]
        for x in range(x0, x1, 2):
            r, g, b = line[x * ch], line[x * ch + 1], line[x * ch + 2]
            total += 1
            if r > 140 and g < 90 and b < 80:
                sleeve += 1
            elif r > 190 and g > 140 and b > 90 and r > g > b and r - b > 40:
                hand += 1
    return sleeve / total, hand / total


def main():
    interior = png_tools.read_png_or_exit(sys.argv[1], "driver_interior_check")
    chase = png_tools.read_png_or_exit(sys.argv[2], "driver_interior_check")
    sleeve, hand = shares(interior)
    if sleeve < 0.02:
        print(f"driver_interior_check: the interior view shows {sleeve:.1%} jacket red by the wheel, not 2% or more")
        sys.exit(1)
    if hand < 0.01:
        print(f"driver_interior_check: the interior view shows {hand:.1%} hands by the wheel, not 1% or more")
        sys.exit(1)
    sleeve, hand = shares(chase)
    if sleeve > 0.01 or hand > 0.01:
        print(f"driver_interior_check: the chase view shows {sleeve:.1%} jacket red and {hand:.1%} hands where the wheel was")
        sys.exit(1)


if __name__ == "__main__":
    main()
