#!/usr/bin/env python3
"""Compares two City screenshots, one with the touch controls and one without, with nothing but
the standard library.

city_check.py WITH_UI WITHOUT_UI
  - the gas pedal (right third, lower half) and the steering arrows (left third, bottom) are drawn:
    most of their pixels change when the controls are hidden;
  - the middle of the view, where the car stands, does not change: no control hides the car;
  - the car (car 0, blue paint) is seen in the middle of the view.
Regions are given as shares of the picture, so any window size works.
Prints one line naming what is wrong and exits 1 when a check fails.
"""
import struct
import sys
import zlib


def fail(message):
    print("city_check: " + message)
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
