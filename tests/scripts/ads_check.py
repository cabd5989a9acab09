#!/usr/bin/env python3
"""Checks screenshots of the fuel stop and of the full-screen house ad over it.

ads_check.py DRIVING FUEL AD
  - the fuel stop covers the drive: the middle of the picture changed, and the card there is dark
    with bright writing on it (its title and "Getting Fuel" line);
  - the house ad covers the fuel stop: its card in the middle differs again and carries writing.
Regions are shares of the picture, so any window size works. Exits 1 naming what is wrong.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import png_tools  # noqa: E402


def fail(message):
    print("ads_check: " + message)
    sys.exit(1)


def writing(image, box, name):
    values = png_tools.luma_in(image, box, 2)
    bright = sum(1 for v in values if v > 170) / len(values)
    dark = sum(1 for v in values if v < 70) / len(values)
    if bright < 0.01 or dark < 0.3:
        fail(f"{name}: no legible writing on a card (bright {bright:.3f}, dark {dark:.3f})")


driving, fuel, ad = (png_tools.read_png_or_exit(p, "ads_check") for p in sys.argv[1:4])
middle = (0.3, 0.3, 0.7, 0.7)
if png_tools.share_differing(driving, fuel, middle, 20) < 0.3:
    fail("the fuel panel does not cover the middle of the drive")
writing(fuel, (0.28, 0.26, 0.72, 0.52), "fuel stop")
if png_tools.share_differing(fuel, ad, middle, 20) < 0.1:
    fail("the house ad does not show over the fuel panel")
writing(ad, (0.25, 0.25, 0.75, 0.75), "house ad")
print("ads_check: ok")
