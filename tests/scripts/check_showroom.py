#!/usr/bin/env python3
"""Compares two screenshots of the showroom, one with its UI and one without, with nothing but
the standard library.

check_showroom.py WITH_UI WITHOUT_UI
  - inside the panel (the right-hand column) most pixels differ: the panel is drawn;
  - its title box holds both bright and dark pixels: light text on the dark plate;
  - away from the UI (the middle of the view) the pictures match: only the UI was taken away.
Regions are given as shares of the picture, so any window size works.
Prints one line naming what is wrong and exits 1 when a check fails.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import png_tools  # noqa: E402


def read_png(path):
    return png_tools.read_png_or_exit(path, "check_showroom")


def fail(message):
    print("check_showroom: " + message)
    sys.exit(1)


luma_in = png_tools.luma_in


def share_differing(a, b, box, by=24):
    return png_tools.share_differing(a, b, box, by)


# On the 1280 x 720 reference: the panel spans x 900..1256, y 24..696; its title 924..1180, 44..84.
PANEL = (0.71, 0.05, 0.97, 0.95)
TITLE = (0.722, 0.061, 0.92, 0.117)
MIDDLE = (0.30, 0.15, 0.62, 0.55)


def main(argv):
    if len(argv) != 3:
        fail("usage: check_showroom.py WITH_UI WITHOUT_UI")
    with_ui, without = read_png(argv[1]), read_png(argv[2])
    if with_ui[:2] != without[:2]:
        fail(f"{argv[2]} is {without[0]}x{without[1]}, but {argv[1]} is {with_ui[0]}x{with_ui[1]}")
    panel = share_differing(with_ui, without, PANEL)
    if panel < 0.5:
        fail(f"only {panel:.0%} of the panel's pixels change when the UI is hidden; the panel is not drawn")
    title = luma_in(with_ui, TITLE, 1)
    bright = sum(1 for v in title if v > 215) / len(title)
    dark = sum(1 for v in title if v < 80) / len(title)
    if bright < 0.05 or dark < 0.3:
        fail(f"the title box is {bright:.0%} bright and {dark:.0%} dark; no light text on a dark plate")
    middle = share_differing(with_ui, without, MIDDLE)
    if middle > 0.05:
        fail(f"{middle:.0%} of the view's middle changes when only the UI is hidden")
    print(f"check_showroom: panel {panel:.0%} changed, title {bright:.0%} bright on {dark:.0%} dark, "
          f"middle {middle:.1%} changed: ok")


main(sys.argv)
