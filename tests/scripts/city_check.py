#!/usr/bin/env python3
"""Compares two City screenshots, one with the touch controls and one without, with nothing but
the standard library.

city_check.py WITH_UI WITHOUT_UI
  - the gas pedal (right third, lower half) and the steering arrows (left third, bottom) are drawn:
    most of their pixels change when the controls are hidden;
  - the middle of the view, where the car stands, does not change: no control hides the car;
  - the car (car 0, painted dark blue) is seen in the middle of the view.
Regions are given as shares of the picture, so any window size works.
Prints one line naming what is wrong and exits 1 when a check fails.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import png_tools  # noqa: E402


def read_png(path):
    return png_tools.read_png_or_exit(path, "city_check")


def fail(message):
    print("city_check: " + message)
    sys.exit(1)


def share_differing(a, b, box, by=24):
    return png_tools.share_differing(a, b, box, by)


def pixels_in(image, box, step=2):
    w, h, ch, rows = image
    x0, y0, x1, y1 = int(box[0] * w), int(box[1] * h), int(box[2] * w), int(box[3] * h)
    for y in range(y0, y1, step):
        line = rows[y]
        for x in range(x0, x1, step):
            i = x * ch
            yield line[i], line[i + 1], line[i + 2]


# On the 1280 x 720 reference: gas 1050..1250 x 358..558, arrows 36..382 x 520..680, the car
# about 560..720 x 335..500.
GAS = (0.83, 0.51, 0.97, 0.76)
ARROWS = (0.04, 0.74, 0.29, 0.93)
MIDDLE = (0.36, 0.36, 0.64, 0.72)
CAR = (0.45, 0.50, 0.55, 0.66)


def main(argv):
    if len(argv) != 3:
        fail("usage: city_check.py WITH_UI WITHOUT_UI")
    with_ui, without = read_png(argv[1]), read_png(argv[2])
    if with_ui[:2] != without[:2]:
        fail(f"{argv[2]} is {without[0]}x{without[1]}, but {argv[1]} is {with_ui[0]}x{with_ui[1]}")
    gas = share_differing(with_ui, without, GAS)
    if gas < 0.4:
        fail(f"only {gas:.0%} of the gas pedal's pixels change when the controls are hidden")
    arrows = share_differing(with_ui, without, ARROWS)
    if arrows < 0.3:
        fail(f"only {arrows:.0%} of the arrows' pixels change when the controls are hidden")
    middle = share_differing(with_ui, without, MIDDLE)
    if middle > 0.08:
        fail(f"{middle:.0%} of the view's middle changes with the controls: they cover the car")
    car = list(pixels_in(without, CAR))
    blue = sum(1 for r, g, b in car if b > r + 60 and b > g + 20) / max(1, len(car))
    if blue < 0.25:
        fail(f"only {blue:.0%} of the middle is the car's blue paint; the car is not in view")
    print(f"city_check: gas {gas:.0%}, arrows {arrows:.0%} changed, middle {middle:.1%}, car {blue:.0%}: ok")


main(sys.argv)
