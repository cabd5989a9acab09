#!/usr/bin/env python3
"""Holds a screenshot of a tuning page of the garage against the same view without the
interface, with nothing but the standard library.

mods_shot_check.py WITH_UI WITHOUT_UI
  - the page (bottom, right of the tabs), the column of category tabs (left) and the stance panel
    (right) are drawn: most of their pixels change when the interface is hidden, and each holds
    light text on a dark plate;
  - the car in the middle of the view is the same in both: nothing of the tuning lies over it.
Regions are shares of a 1280x720 picture.
Prints one line naming what is wrong and exits 1 when a check fails.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import png_tools  # noqa: E402

PAGE = (225 / 1280, 520 / 720, 1140 / 1280, 648 / 720)
TABS = (22 / 1280, 298 / 720, 188 / 1280, 608 / 720)
STANCE = (1022 / 1280, 132 / 720, 1258 / 1280, 324 / 720)
MIDDLE = (0.40, 0.35, 0.60, 0.55)


def fail(message):
    print("mods_shot_check: " + message)
    sys.exit(1)


def drawn(with_ui, without, box, what):
    changed = png_tools.share_differing(with_ui, without, box, 16)
    if changed < 0.5:
        fail(f"only {changed:.0%} of the {what} changes when the interface is hidden; it is not drawn")
    values = png_tools.luma_in(with_ui, box, 1)
    bright = sum(1 for v in values if v > 170) / len(values)
    dark = sum(1 for v in values if v < 80) / len(values)
    if bright < 0.01 or dark < 0.3:
        fail(f"the {what} is {bright:.0%} bright and {dark:.0%} dark; no light text on a dark plate")


def main(argv):
    if len(argv) != 3:
        fail("usage: mods_shot_check.py WITH_UI WITHOUT_UI")
    with_ui = png_tools.read_png_or_exit(argv[1], "mods_shot_check")
    without = png_tools.read_png_or_exit(argv[2], "mods_shot_check")
    if with_ui[:2] != without[:2]:
        fail(f"{argv[2]} is {without[0]}x{without[1]}, but {argv[1]} is {with_ui[0]}x{with_ui[1]}")
    for box, what in ((PAGE, "page"), (TABS, "column of tabs"), (STANCE, "stance panel")):
        drawn(with_ui, without, box, what)
    middle = png_tools.share_differing(with_ui, without, MIDDLE, 24)
    if middle > 0.05:
        fail(f"{middle:.0%} of the car changes when only the interface is hidden")
    print(f"mods_shot_check: {os.path.basename(argv[1])}: page, tabs and stance drawn, car {middle:.1%} changed: ok")


main(sys.argv)
