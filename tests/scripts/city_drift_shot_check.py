#!/usr/bin/env python3
"""Checks a screenshot taken mid-drift on City's drift lot against one of the car standing there,
with nothing but the standard library.

city_drift_shot_check.py DRIFT STILL SCENE_JSON
  - the car (car 0, painted dark blue) is in view near the middle of the lower half;
  - its wheels are on the road: dark tyre pixels on both sides at the bottom of the body, with
    road (or the smoke and skid marks on it) right under them, not sky or grass;
  - tyre smoke: light grey to white pixels on the ground around and behind the car, several
    times as many as when it stands;
  - the on-screen controls: each pedal, arrow and brake button has its edges where the scene's
    layout puts them (a step in colour across each side, largest at the side itself).
UI rects come from the scene file for the picture's size, so any window size works.
Prints one line naming what is wrong and exits 1 when a check fails.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import png_tools  # noqa: E402
from window_layout import LayoutError, SceneLayout  # noqa: E402

# The controls of the pedals-and-arrows scheme and the buttons every scheme shows.
CONTROLS = ["/Features/ButtonUI/Left", "/Features/ButtonUI/Right", "/Features/ButtonUI/Gas",
            "/Features/ButtonUI/Reverse", "/Features/Brake", "/Features/Handbrake"]
# UI drawn near the car, left out of the smoke count (white text and dials).
NOT_SMOKE = ["/Features/Dashboard/Gauges", "/Features/Dashboard/DriftPanel"] + CONTROLS


def fail(message):
    print("city_drift_shot_check: " + message)
    sys.exit(1)


def read_png(path):
    return png_tools.read_png_or_exit(path, "city_drift_shot_check")


class Picture:
    def __init__(self, image):
        self.w, self.h, self.ch, self.rows = image

    def rgb(self, x, y):
        i = x * self.ch
        line = self.rows[y]
        return line[i], line[i + 1], line[i + 2]

    def kind(self, x, y):
        """'car' blue paint, 'tyre' near-black neutral (tyres, skid marks), 'smoke' light grey to
        white, 'road' the lot's bluish grey and its shadows, else None."""
        r, g, b = self.rgb(x, y)
        luma = (r * 299 + g * 587 + b * 114) // 1000
        spread = max(r, g, b) - min(r, g, b)
        if b > r + 40 and b > g + 30 and luma < 140:  # dark blue in the shade too
            return "car"
        if luma < 64 and spread < 14:
            return "tyre"
        if luma > 100 and spread < 32:
            return "smoke"
        if 28 <= luma <= 100 and spread < 34:
            return "road"
        return None


def inside(x, y, rects):
    return any(x0 <= x < x1 and y0 <= y < y1 for x0, y0, x1, y1 in rects)


def find_car(p):
    """The blue body's box (x0, y0, x1, y1) from the middle of the picture, or None."""
    xs, ys = [], []
    for y in range(int(p.h * 0.30), int(p.h * 0.90), 2):
        for x in range(int(p.w * 0.25), int(p.w * 0.75), 2):
            if p.kind(x, y) == "car":
                xs.append(x)
                ys.append(y)
    if len(xs) < 0.01 * p.w * p.h / 4 * 0.5 * 0.6:  # 1% of the searched area
        return None
    xs.sort()
    ys.sort()
    cut = len(xs) // 50  # the outer 2% are stray pixels (a sign, the sky's reflection)
    return xs[cut], ys[cut], xs[-1 - cut], ys[-1 - cut]


def check_car(p, car):
    x0, y0, x1, y1 = car
    cx, bottom = (x0 + x1) / 2 / p.w, y1 / p.h
    if not 0.35 <= cx <= 0.65 or not 0.5 <= bottom <= 0.9:
        fail(f"the car's body is at x {cx:.2f}, bottom {bottom:.2f} of the picture; the chase view should "
             "show it in the middle of the lower half")
    return f"car {x1 - x0}x{y1 - y0} at ({x0},{y0})"


def check_wheels(p, car):
    """Both sides: tyre pixels at the body's bottom edge whose dark run goes down onto the ground,
    ending on road or smoke or going on as a skid mark, never on sky or grass."""
    x0, y0, x1, y1 = car
    cw, chh = x1 - x0, y1 - y0
    edge_top, edge_low = int(y1 - 0.2 * chh), int(y1 + 0.1 * chh)
    low = min(p.h - 1, int(y1 + 0.3 * chh))
    contacts = {"left": 0, "right": 0}
    for x in range(max(0, int(x0 - 0.08 * cw)), min(p.w, int(x1 + 0.12 * cw))):
        y = next((y for y in range(edge_top, edge_low) if p.kind(x, y) == "tyre"), None)
        if y is None:
            continue
        while y < low and p.kind(x, y) == "tyre":
            y += 1
        if y == low or p.kind(x, y) in ("road", "smoke"):
            contacts["left" if x < (x0 + x1) / 2 else "right"] += 1
    for side, n in contacts.items():
        if n < 6:
            fail(f"no wheel on the road at the car's {side}: {n} columns of tyre pixels at the bottom of the "
                 f"body (rows {edge_top}..{edge_low}, body {car}) reach the road")
    ground = total = 0
    for y in range(int(y1 + 2), low, 2):
        for x in range(int(x0), int(x1), 2):
            total += 1
            ground += p.kind(x, y) in ("road", "tyre", "smoke")
    share = ground / max(1, total)
    if share < 0.7:
        fail(f"only {share:.0%} of what is under the car is road, tyre marks or smoke")
    return f"wheels on the road ({contacts['left']}/{contacts['right']} columns, ground {share:.0%})"


def smoke_share(p, car, skip):
    """Smoke-coloured share of the ground around and behind the car's wheels."""
    x0, y0, x1, y1 = car
    cw, chh = x1 - x0, y1 - y0
    n = total = 0
    for y in range(int(y1 - 0.3 * chh), min(p.h, int(y1 + 1.5 * chh)), 2):
        for x in range(max(0, int(x0 - 0.8 * cw)), min(p.w, int(x1 + 0.8 * cw)), 2):
            if x0 <= x <= x1 and y <= y1 or inside(x, y, skip):
                continue
            total += 1
            n += p.kind(x, y) == "smoke"
    return n / max(1, total)


def check_smoke(drift, still, car, still_car, skip):
    now, before = smoke_share(drift, car, skip), smoke_share(still, still_car, skip)
    # Smoke adds area on top of whatever light grey the scene already shows round the car; a
    # margin in points, not a multiple, so a map with more pale things near the lot still counts.
    if now < 0.08 or now < before + 0.05:
        fail(f"smoke-coloured pixels cover {now:.1%} around the drifting car and {before:.1%} around it standing; "
             "tyre smoke should stand out")
    return f"smoke {now:.1%} (standing {before:.1%})"


def edge_step(p, rect, side):
    """Colour step across one side of a rect, averaged along its middle half, and where the largest
    pixel-to-pixel step lies (offset from the side, positive inward)."""
    x0, y0, x1, y1 = (round(v) for v in rect)
    profile = []
    for d in range(-9, 10):  # d < 0 outside, d >= 0 inside
        acc, n = [0, 0, 0], 0
        if side in ("top", "bottom"):
            y = y0 + d if side == "top" else y1 - 1 - d
            along = range(x0 + (x1 - x0) // 4, x1 - (x1 - x0) // 4)
            points = [(x, y) for x in along]
        else:
            x = x0 + d if side == "left" else x1 - 1 - d
            along = range(y0 + (y1 - y0) // 4, y1 - (y1 - y0) // 4)
            points = [(x, y) for y in along]
        for x, y in points:
            if 0 <= x < p.w and 0 <= y < p.h:
                c = p.rgb(x, y)
                acc = [a + v for a, v in zip(acc, c)]
                n += 1
        profile.append([a / max(1, n) for a in acc])

    def diff(a, b):
        return sum(abs(u - v) for u, v in zip(a, b))

    def mean(rows):
        return [sum(c) / len(rows) for c in zip(*rows)]

    step = diff(mean(profile[1:7]), mean(profile[12:18]))
    jumps = [diff(profile[i], profile[i + 1]) for i in range(len(profile) - 1)]
    at = jumps.index(max(jumps)) - 8  # jump i is between offsets i-9 and i-8
    return step, at


def check_controls(p, layout):
    lines = []
    for path in CONTROLS:
        rect = layout.window_rect(path, p.w, p.h)
        sides = [edge_step(p, rect, s) for s in ("top", "bottom", "left", "right")]
        good = sum(1 for step, at in sides if step >= 30 and -3 <= at <= 3)
        # Two sides of four: the drift's skid marks and smoke run behind the lower buttons and
        # can wash out the edges they cross, but a control drawn elsewhere has no edge at its place.
        if good < 2:
            detail = ", ".join(f"{s} step {st:.0f} at {at:+d}" for s, (st, at) in zip(("top", "bottom", "left", "right"), sides))
            fail(f"{path} is not drawn where the layout puts it {tuple(round(v) for v in rect)}: {detail}")
        lines.append(path.rsplit("/", 1)[1])
    return "controls " + ", ".join(lines)


def main(argv):
    if len(argv) != 4:
        fail("usage: city_drift_shot_check.py DRIFT STILL SCENE_JSON")
    drift, still = Picture(read_png(argv[1])), Picture(read_png(argv[2]))
    if (drift.w, drift.h) != (still.w, still.h):
        fail(f"{argv[1]} is {drift.w}x{drift.h}, but {argv[2]} is {still.w}x{still.h}")
    try:
        layout = SceneLayout(argv[3])
        skip = [layout.window_rect(path, drift.w, drift.h) for path in NOT_SMOKE]
    except LayoutError as e:
        fail(str(e))
    car, still_car = find_car(drift), find_car(still)
    if car is None:
        fail("the car's blue paint is not in the middle of the drift picture")
    if still_car is None:
        fail("the car's blue paint is not in the middle of the standing picture")
    found = [check_car(drift, car), check_wheels(drift, car), check_smoke(drift, still, car, still_car, skip),
             check_controls(drift, layout)]
    print("city_drift_shot_check: " + "; ".join(found) + ": ok")


main(sys.argv)
