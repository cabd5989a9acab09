"""Checks the two mission pictures: RUNNING.png shows the glowing ring ahead of the car and the
countdown at the top; PANEL.png has the mission panel's dark plate over the middle of the screen.
Usage: missions_window_check.py RUNNING.png PANEL.png"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_tools import luma_in, read_png_or_exit  # noqa: E402


def share(image, box, test, step=2):
    w, h, ch, rows = image
    x0, y0, x1, y1 = int(box[0] * w), int(box[1] * h), int(box[2] * w), int(box[3] * h)
    hits = total = 0
    for y in range(y0, y1, step):
        for x in range(x0, x1, step):
            i = x * ch
            hits += test(rows[y][i], rows[y][i + 1], rows[y][i + 2])
            total += 1
    return hits / max(1, total)


running = read_png_or_exit(sys.argv[1], "missions_window")
panel = read_png_or_exit(sys.argv[2], "missions_window")
ring = share(running, (0.35, 0.25, 0.65, 0.6), lambda r, g, b: r > 200 and g > 170 and b < 110)
label = share(running, (0.4, 0.03, 0.6, 0.11), lambda r, g, b: r > 220 and g > 220 and b > 220)
plate = sum(1 for v in luma_in(panel, (0.2, 0.3, 0.8, 0.7)) if v < 70) / max(1, len(luma_in(panel, (0.2, 0.3, 0.8, 0.7))))
problems = []
if ring < 0.01:
    problems.append(f"no glowing ring ahead of the car ({ring:.1%} ring-coloured)")
if label < 0.02:
    problems.append(f"no countdown at the top ({label:.1%} white)")
if plate < 0.6:
    problems.append(f"no mission panel over the middle ({plate:.0%} dark)")
if problems:
    print("missions_window: " + "; ".join(problems))
    sys.exit(1)
print(f"missions_window: ring {ring:.1%}, countdown {label:.1%}, panel {plate:.0%}")
