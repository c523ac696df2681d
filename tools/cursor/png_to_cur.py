#!/usr/bin/env python3
"""png_to_cur.py PNG CUR HOTX HOTY: writes a Windows cursor file from an 8-bit RGBA PNG.

The cursor holds one 32-bit image with its alpha, and the 1-bit mask that older readers use
(opaque where alpha is at least half). Only what the build draws is read: 8-bit RGBA,
non-interlaced, at most 256 x 256.
"""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG file")
    pos, header, idat = 8, None, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    if not header:
        raise SystemExit(f"{path}: no image header")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour != 6 or interlace != 0 or width > 256 or height > 256:
        raise SystemExit(f"{path}: only 8-bit RGBA, non-interlaced, up to 256 x 256 is read")
    raw = zlib.decompress(idat)
    stride, rows, prev = width * 4, [], bytearray(width * 4)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 0xFF
            elif kind != 0:
                raise SystemExit(f"{path}: unknown row filter {kind}")
        rows.append(bytes(line))
        prev = line
    return width, height, rows


def cursor_bytes(width, height, rows, hot_x, hot_y):
    colour = bytearray()
    mask_stride = ((width + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):  # a DIB is stored bottom-up
        bits = bytearray(mask_stride)
        for x in range(width):
            r, g, b, a = row[x * 4:x * 4 + 4]
            colour += bytes((b, g, r, a))
            if a < 128:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    info = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0, len(colour) + len(mask), 0, 0, 0, 0)
    image = info + colour + mask
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, hot_x, hot_y, len(image), 6 + 16)
    return directory + entry + image


def main():
    if len(sys.argv) != 5:
        raise SystemExit(__doc__)
    png, cur, hot_x, hot_y = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    width, height, rows = read_png(png)
    if not (0 <= hot_x < width and 0 <= hot_y < height):
        raise SystemExit(f"the hot spot ({hot_x}, {hot_y}) lies outside the {width} x {height} picture")
    with open(cur, "wb") as out:
        out.write(cursor_bytes(width, height, rows, hot_x, hot_y))


if __name__ == "__main__":
    main()
