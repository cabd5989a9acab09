#!/usr/bin/env python3
"""Checks screenshots of the window test with nothing but the standard library.

check_png.py IMAGE                  the picture is a real frame: not empty, not one flat colour
check_png.py SHADOWED UNSHADOWED    and, compared with the same view drawn without a shadow map,
                                    at least 1% of its pixels are clearly darker (shadows fall)
check_png.py --more-saturated A B   A's colours are on average clearly more saturated than B's
Prints one line naming what is wrong and exits 1 when a check fails.
"""
import struct
import sys
import zlib


def fail(message):
    print("check_png: " + message)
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
                fail(f"{path}: expected 8-bit RGB or RGBA, got depth {depth} colour type {colour_type}")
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
