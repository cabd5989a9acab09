#!/usr/bin/env python3
"""Checks screenshots of the start screen and the loading screen, with nothing but the standard
library.

flow_check.py START LOADING
  - both pictures are proper: not empty, not of one colour;
  - the start screen shows its three preset cards side by side, each with writing on it;
  - the loading screen covers the start screen (the cards are gone) and shows the game's name
    above its progress line.
Regions are shares of the picture, so any window size works. Exits 1 naming what is wrong.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import png_tools  # noqa: E402


def fail(message):
    print("flow_check: " + message)
    sys.exit(1)


def proper(image, name):
    values = png_tools.luma_in(image, (0, 0, 1, 1), 4)
    mean = sum(values) / len(values)
    spread = (sum((v - mean) ** 2 for v in values) / len(values)) ** 0.5
    if spread < 12:
        fail(f"{name} is nearly of one colour (luma spread {spread:.1f})")


def bright_share(image, box, above=170):
    values = png_tools.luma_in(image, box)
    return sum(1 for v in values if v > above) / max(1, len(values))


# The cards' writing, left to right, and the gaps between them.
CARDS = [(0.07, 0.45, 0.30, 0.72), (0.39, 0.45, 0.61, 0.72), (0.70, 0.45, 0.93, 0.72)]
TITLE = (0.28, 0.15, 0.72, 0.42)
PROGRESS = (0.35, 0.60, 0.65, 0.75)


def main(argv):
    if len(argv) != 3:
        fail("usage: flow_check.py START LOADING")
    start = png_tools.read_png_or_exit(argv[1], "flow_check")
    loading = png_tools.read_png_or_exit(argv[2], "flow_check")
    if start[:2] != loading[:2]:
        fail("the two pictures differ in size")
    proper(start, argv[1])
    proper(loading, argv[2])
    for i, box in enumerate(CARDS):
        share = bright_share(start, box)
        if share < 0.02:
            fail(f"preset card {i + 1} of the start screen shows no writing ({share:.1%} bright)")
        if png_tools.share_differing(start, loading, box, 25) < 0.02:
            fail(f"preset card {i + 1} still shows through the loading screen")
    if bright_share(loading, TITLE) < 0.04:
        fail("the loading screen shows no name")
    if bright_share(loading, PROGRESS) < 0.01:
        fail("the loading screen shows no progress line")


if __name__ == "__main__":
    main(sys.argv)
