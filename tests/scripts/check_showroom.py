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
import struct
import sys
import zlib


def fail(message):
    print("check_showroom: " + message)
    sys.exit(1)


def read_png(path):
    try:
        data = open(path, "rb").read()
    except OSError as e:
        fail(f"{path}: {e.strerror}")
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail(f"{path}: not a PNG file")
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour_type = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour_type not in (2, 6):
                fail(f"{path}: expected 8-bit RGB or RGBA")
            channels = 3 if colour_type == 2 else 4
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    if width == 0 or height == 0:
        fail(f"{path}: the picture has no pixels")
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        previous = line
    return width, height, channels, rows


def luma_in(image, box, step=2):
    """Brightness of the pixels in box = (x0, y0, x1, y1) as shares of the picture."""
    w, h, ch, rows = image
    x0, y0, x1, y1 = int(box[0] * w), int(box[1] * h), int(box[2] * w), int(box[3] * h)
    out = []
    for y in range(y0, y1, step):
        line = rows[y]
        for x in range(x0, x1, step):
            i = x * ch
            out.append((299 * line[i] + 587 * line[i + 1] + 114 * line[i + 2]) // 1000)
    return out


def share_differing(a, b, box, by=24):
    la, lb = luma_in(a, box), luma_in(b, box)
    return sum(1 for x, y in zip(la, lb) if abs(x - y) > by) / max(1, len(la))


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
