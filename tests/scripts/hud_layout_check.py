#!/usr/bin/env python3
"""Checks the HUD's layout from a console run of hud_layout.sh, with nothing but the standard library.

hud_layout_check.py CONSOLE_OUTPUT LANGUAGE
CONSOLE_OUTPUT holds the drift panel's scale, sampled every frame for a second, then dumps of
/Features in several states. Checked at each window size the resolution setting offers:
  - every label's text, measured by the game (Text.text_size), fits the width of its rect with
    MARGIN units free on either side (a centred label) or at its far end (a label aligned to one
    side); a label never shown counts as a fault, so none escapes the check;
  - the drift panel, grown by the largest scale of its pulse about its pivot, overlaps no plate,
    button or text in the dashboard's top corners.
Exits 1 naming each fault.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_layout import LayoutError, SceneLayout, objects_from_dump  # noqa: E402

MARGIN = 6  # reference units free beside a label's text: at both ends when centred, else at the far end
CENTRED = (1, 4, 7)  # Text.alignment indices of top, center and bottom
SIZES = ((640, 360), (800, 480), (1024, 600), (1280, 720))
PANEL = "/Features/Dashboard/DriftPanel"
CORNERS = ("/Features/Dashboard/TopLeft", "/Features/Dashboard/TopRight")


def component(obj, kind):
    return next((c for c in obj["components"] if c["type"] == kind), None)


def walk(obj, path=""):
    path = f"{path}/{obj['name']}"
    yield path, obj
    for child in obj["children"]:
        yield from walk(child, path)


def overlap(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def grown(rect, scale, pivot):
    x0, y0, x1, y1 = rect
    px, py = x0 + (x1 - x0) * pivot[0], y0 + (y1 - y0) * pivot[1]
    return (px + (x0 - px) * scale, py + (y0 - py) * scale, px + (x1 - px) * scale, py + (y1 - py) * scale)


def main(argv):
    if len(argv) != 3:
        print("usage: hud_layout_check.py CONSOLE_OUTPUT LANGUAGE")
        return 1
    lines = [json.loads(line) for line in open(argv[1], encoding="utf-8") if line.strip()]
    scales = [line["value"][0] for line in lines if line.get("path") == PANEL]
    dumps = [objects_from_dump(line) for line in lines if "children" in line]
    if not scales or not dumps:
        print("hud_layout_check: the console output holds no panel scales or no dumps")
        return 1
    faults = []

    # Each label's widest text over the states it was shown in (0 where it was off screen).
    measured = {}
    for dumped in dumps:
        for path, obj in walk(dumped):
            text = component(obj, "Text")
            if text and text["text"]:
                best = measured.get(path, (0, text["text"], text["alignment"]))
                measured[path] = max(best, (text["text_size"][0], text["text"], text["alignment"]))
    layout = SceneLayout.from_objects([dumps[0]], "dump of /Features")
    canvas = component(dumps[0], "Canvas")
    for path, (width, text, alignment) in sorted(measured.items()):
        if width == 0:
            faults.append(f"{path} ({text!r}) was never on screen to be measured")
            continue
        room = 2 * MARGIN if alignment in CENTRED else MARGIN
        for w, h in SIZES:
            x0, _, x1, _ = layout.window_rect(path, w, h)
            box = (x1 - x0) / layout.canvas_scale(canvas, w, h)
            if width + room > box + 0.01:
                where = "on either side" if alignment in CENTRED else "at its end"
                faults.append(f"{path}: {text!r} is {width:.0f} wide in a box of {box:.0f} at {w}x{h} "
                              f"(it needs {MARGIN} free {where})")
                break

    largest = max(scales)
    panel = next(obj for path, obj in walk(dumps[0]) if path == PANEL)
    pivot = component(panel, "UiRect")["pivot"]
    for w, h in SIZES:
        rect = grown(layout.window_rect(PANEL, w, h), largest, pivot)
        for path, obj in walk(dumps[0]):
            if not path.startswith(CORNERS) or not (component(obj, "Image") or component(obj, "Text")):
                continue
            if overlap(rect, layout.window_rect(path, w, h)):
                faults.append(f"at {w}x{h} the drift panel at scale {largest:.3f} covers {path}")

    for fault in faults:
        print("hud_layout_check: " + fault)
    if faults:
        return 1
    print(f"hud_layout_check: {len(measured)} labels fit, drift panel at scale {largest:.3f} clear ({argv[2]}): ok")
    return 0


try:
    sys.exit(main(sys.argv))
except LayoutError as e:
    print(f"hud_layout_check: {e}")
    sys.exit(1)
