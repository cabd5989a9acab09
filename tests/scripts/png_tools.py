"""Reading PNG screenshots with nothing but the standard library, for the window checks."""
import struct
import sys
import zlib


class PngError(ValueError):
    pass


def fail(message):
    raise PngError(message)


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


def read_png_or_exit(path, checker):
    """read_png, or one line "CHECKER: what is wrong" and exit 1."""
    try:
        return read_png(path)
    except PngError as e:
        print(f"{checker}: {e}")
        sys.exit(1)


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


def share_differing(a, b, box, by):
    """Share of the pixels in box whose brightness differs by more than `by` between a and b."""
    la, lb = luma_in(a, box), luma_in(b, box)
    return sum(1 for x, y in zip(la, lb) if abs(x - y) > by) / max(1, len(la))
