#!/usr/bin/env python3
"""Compares two screenshots of the garage with a car for sale, one with the interface and one
without, with nothing but the standard library.

garage_shot_check.py WITH_UI WITHOUT_UI
  - the lock bar (bottom right: padlock, price, buy button) is drawn: most of its pixels change
    when the interface is hidden, and it holds bright text on a dark plate;
  - the header (top centre) holds light text on a dark plate;
  - the car in the middle of the view is the same in both: only the interface was taken away.
Regions are shares of the picture, so both window sizes work.
Prints one line naming what is wrong and exits 1 when a check fails.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import png_tools  # noqa: E402

LOCK_BAR = (0.50, 0.85, 0.97, 0.96)
HEADER = (0.30, 0.03, 0.70, 0.13)
MIDDLE = (0.40, 0.30, 0.60, 0.50)


def fail(message):
    print("garage_shot_check: " + message)
    sys.exit(1)


def light_on_dark(image, box, what):
    values = png_tools.luma_in(image, box, 1)
    bright = sum(1 for v in values if v > 190) / len(values)
    dark = sum(1 for v in values if v < 80) / len(values)
    if bright < 0.01 or dark < 0.3:
        fail(f"the {what} is {bright:.0%} bright and {dark:.0%} dark; no light text on a dark plate")
    return bright


def main(argv):
    if len(argv) != 3:
        fail("usage: garage_shot_check.py WITH_UI WITHOUT_UI")
    with_ui = png_tools.read_png_or_exit(argv[1], "garage_shot_check")
    without = png_tools.read_png_or_exit(argv[2], "garage_shot_check")
    if with_ui[:2] != without[:2]:
        fail(f"{argv[2]} is {without[0]}x{without[1]}, but {argv[1]} is {with_ui[0]}x{with_ui[1]}")
    bar = png_tools.share_differing(with_ui, without, LOCK_BAR, 24)
    if bar < 0.5:
        fail(f"only {bar:.0%} of the lock bar's pixels change when the interface is hidden; it is not drawn")
    light_on_dark(with_ui, LOCK_BAR, "lock bar")
    light_on_dark(with_ui, HEADER, "header")
    middle = png_tools.share_differing(with_ui, without, MIDDLE, 24)
    if middle > 0.05:
        fail(f"{middle:.0%} of the car changes when only the interface is hidden")
    print(f"garage_shot_check: {with_ui[0]}x{with_ui[1]}: lock bar {bar:.0%} drawn, car {middle:.1%} changed: ok")


main(sys.argv)
