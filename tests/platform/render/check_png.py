#!/usr/bin/env python3
"""Checks screenshots of the window test with nothing but the standard library.

check_png.py IMAGE                  the picture is a real frame: not empty, not one flat colour
check_png.py SHADOWED UNSHADOWED    and, compared with the same view drawn without a shadow map,
                                    at least 1% of its pixels are clearly darker (shadows fall)
check_png.py --more-saturated A B   A's colours are on average clearly more saturated than B's
Prints one line naming what is wrong and exits 1 when a check fails.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import png_tools  # noqa: E402


def fail(message):
    print("check_png: " + message)
    sys.exit(1)


def read_png(path):
    return png_tools.read_png_or_exit(path, "check_png")


def luma(rows, channels, step):
    out = []
    for line in rows[::step]:
        for i in range(0, len(line), channels * step):
            out.append((299 * line[i] + 587 * line[i + 1] + 114 * line[i + 2]) // 1000)
    return out


def mean_saturation(rows, channels):
    total, n = 0, 0
    for line in rows[::2]:
        for i in range(0, len(line), channels * 2):
            r, g, b = line[i], line[i + 1], line[i + 2]
            total += max(r, g, b) - min(r, g, b)
            n += 1
    return total / n


def main(argv):
    if len(argv) == 4 and argv[1] == "--more-saturated":
        a, b = read_png(argv[2]), read_png(argv[3])
        sa, sb = mean_saturation(a[3], a[2]), mean_saturation(b[3], b[2])
        if sa < sb * 1.05:
            fail(f"{argv[2]}: mean saturation {sa:.1f} is not above {argv[3]}'s {sb:.1f}")
        print(f"check_png: {argv[2]} saturation {sa:.1f} against {sb:.1f}: ok")
        return
    if len(argv) not in (2, 3):
        fail("usage: check_png.py IMAGE [UNSHADOWED]")
    w, h, ch, rows = read_png(argv[1])
    colours = set()
    for line in rows[::4]:
        for i in range(0, len(line), ch * 4):
            colours.add(bytes(line[i:i + 3]))
    if len(colours) < 64:
        fail(f"{argv[1]}: only {len(colours)} colours; the frame looks empty or flat")
    values = sorted(luma(rows, ch, 2))
    low, high = values[len(values) // 20], values[len(values) * 19 // 20]
    if high - low < 60:
        fail(f"{argv[1]}: brightness spans only {low}..{high}; lit and shaded surfaces should differ")
    if len(argv) == 3:
        w2, h2, ch2, rows2 = read_png(argv[2])
        if (w2, h2) != (w, h):
            fail(f"{argv[2]}: {w2}x{h2}, but {argv[1]} is {w}x{h}")
        a, b = luma(rows, ch, 2), luma(rows2, ch2, 2)
        darker = sum(1 for x, y in zip(a, b) if x + 20 < y)
        if darker * 100 < len(a):
            fail(f"{argv[1]}: only {darker} of {len(a)} pixels are darker than without a shadow map; no shadows fall")
    print(f"check_png: {argv[1]}: {w}x{h}, {len(colours)} colours, brightness {low}..{high}: ok")


main(sys.argv)
