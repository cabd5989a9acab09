#!/usr/bin/env python3
"""Checks City screenshots of the driving interface, with nothing but the standard library.

hud_check.py WITH_HUD WITHOUT_HUD [chase|interior|settings]
  - both pictures are proper: not empty, not of one colour;
  - the dashboard is drawn: the gauges (bottom centre), the top-right buttons and the money plate
    (top left) change when the dashboard is hidden;
  - chase (the default): the middle of the view, where the car stands, does not change: the
    dashboard leaves the car free (the interior view has the car's own body there, so it skips this).
With "settings", WITH_HUD shows the pause menu instead: the middle of the view changes a lot.
Regions are shares of the picture, so any window size works. Exits 1 naming what is wrong.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import png_tools  # noqa: E402


def read_png(path):
    return png_tools.read_png_or_exit(path, "hud_check")


def fail(message):
    print("hud_check: " + message)
    sys.exit(1)


luma_in = png_tools.luma_in


def share_differing(a, b, box, by=20):
    return png_tools.share_differing(a, b, box, by)


def proper(image, name):
    values = luma_in(image, (0, 0, 1, 1), 4)
    mean = sum(values) / len(values)
    spread = (sum((v - mean) ** 2 for v in values) / len(values)) ** 0.5
    if spread < 12:
        fail(f"{name} is nearly of one colour (luma spread {spread:.1f})")
    if mean < 15 or mean > 245:
        fail(f"{name} is nearly black or white (mean luma {mean:.0f})")


GAUGES = (0.40, 0.80, 0.60, 0.97)
TOP_RIGHT = (0.82, 0.03, 0.97, 0.19)
MONEY = (0.03, 0.04, 0.17, 0.14)
MIDDLE = (0.36, 0.30, 0.64, 0.70)


def main(argv):
    if len(argv) not in (3, 4) or (len(argv) == 4 and argv[3] not in ("chase", "interior", "settings")):
        fail("usage: hud_check.py WITH_HUD WITHOUT_HUD [chase|interior|settings]")
    mode = argv[3] if len(argv) == 4 else "chase"
    with_hud, without = read_png(argv[1]), read_png(argv[2])
    if with_hud[:2] != without[:2]:
        fail("the two pictures differ in size")
    proper(with_hud, argv[1])
    proper(without, argv[2])
    if mode == "settings":
        middle = share_differing(with_hud, without, MIDDLE)
        if middle < 0.5:
            fail(f"only {middle:.0%} of the middle changes with the pause menu open: it is not shown")
        print(f"hud_check: pause menu covers {middle:.0%} of the middle: ok")
        return
    for name, box, least in (("gauges", GAUGES, 0.2), ("top-right buttons", TOP_RIGHT, 0.2), ("money", MONEY, 0.3)):
        share = share_differing(with_hud, without, box)
        if share < least:
            fail(f"only {share:.0%} of the {name} region changes when the dashboard is hidden")
    if mode == "interior":
        print("hud_check: dashboard drawn over the interior view: ok")
        return
    middle = share_differing(with_hud, without, MIDDLE)
    if middle > 0.03:
        fail(f"{middle:.0%} of the view's middle changes with the dashboard: it covers the car")
    print(f"hud_check: dashboard drawn, middle {middle:.1%} changed: ok")


main(sys.argv)
