"""Checks installed icons: ICON_ROOT/<N>x<N>/apps/driftline.png for each size N given is a PNG
whose header states N x N, whose data decodes, and which shows a picture (many colours, some of
it opaque), not a blank tile. Usage: icon_check.py ICON_ROOT SIZE..."""
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    pos, header, idat = 8, None, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    if header is None:
        raise ValueError("no IHDR chunk")
    return header, zlib.decompress(idat)


def check(root, size):
    path = f"{root}/{size}x{size}/apps/driftline.png"
    (width, height, depth, colour, _, _, _), raw = read_png(path)
    if (width, height) != (size, size):
        raise ValueError(f"{path} is {width}x{height}")
    if depth != 8 or colour != 6:
        raise ValueError(f"{path} is not 8-bit RGBA")
    stride = 1 + 4 * width
    if len(raw) != stride * height:
        raise ValueError(f"{path} holds {len(raw)} bytes of pixels, not {stride * height}")
    # Rows are filtered; undo the filters to see the pixels themselves.
    pixels, prev = [], bytearray(4 * width)
    for y in range(height):
        kind, row = raw[y * stride], bytearray(raw[y * stride + 1:(y + 1) * stride])
        for i in range(len(row)):
            a = row[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if kind == 1:
                row[i] = (row[i] + a) & 255
            elif kind == 2:
                row[i] = (row[i] + b) & 255
            elif kind == 3:
                row[i] = (row[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        pixels += [tuple(row[i:i + 4]) for i in range(0, len(row), 4)]
        prev = row
    opaque = sum(1 for p in pixels if p[3] == 255)
    colours = len({p[:3] for p in pixels if p[3] == 255})
    if opaque < 0.5 * len(pixels):
        raise ValueError(f"{path} is mostly transparent")
    if colours < 50:
        raise ValueError(f"{path} shows only {colours} colours; no picture was drawn")


def main():
    root, sizes = sys.argv[1], [int(s) for s in sys.argv[2:]]
    for size in sizes:
        try:
            check(root, size)
        except (OSError, ValueError, zlib.error) as e:
            print(f"icon_check: {e}")
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
