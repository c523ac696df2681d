#!/usr/bin/env python3
"""gallery_test.py RUN_TEST TARGET PROGRAM WIDTH HEIGHT: runs the gallery program once and checks
that it wrote a PNG sheet of the expected size whose pixels are not all one colour."""
import os
import struct
import subprocess
import sys
import tempfile
import zlib


def main():
    run_test, target, program, width, height = sys.argv[1:6]
    run_test, program = os.path.abspath(run_test), os.path.abspath(program)
    with tempfile.TemporaryDirectory() as folder:
        code = subprocess.call([run_test, target, program, "sheet.png"], cwd=folder)
        if code != 0:
            sys.exit(f"the gallery ended with code {code}")
        path = os.path.join(folder, "sheet.png")
        if not os.path.exists(path) or os.path.getsize(path) == 0:
            sys.exit("the gallery wrote no sheet")
        with open(path, "rb") as f:
            data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        sys.exit("the sheet is not a PNG")
    size = struct.unpack(">II", data[16:24])
    if size != (int(width), int(height)):
        sys.exit(f"the sheet is {size[0]}x{size[1]}, not {width}x{height}")
    # The image data, inflated: a painted sheet holds many different bytes, an empty one a few.
    chunks, at = [], 8
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        if kind == b"IDAT":
            chunks.append(data[at + 8:at + 8 + length])
        at += 12 + length
    pixels = zlib.decompress(b"".join(chunks))
    if len(set(pixels)) < 64:
        sys.exit("the sheet is nearly blank")
    print(f"sheet {width}x{height}, {len(data)} bytes")


if __name__ == "__main__":
    main()
