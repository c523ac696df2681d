#!/usr/bin/env python3
"""Names, in an image, the libraries it imports in lower case, as the system's files are named.

The import libraries of the cross toolchain name them in capitals ("GDI32.dll"). Windows does not
mind; Wine on a case-sensitive file system finds such a name only by reading the whole system
folder, about a millisecond for each library at every start. The image's checksum is made anew.
Usage: lower_imports.py IMAGE...
"""
import array
import struct
import sys


def checksum(data, field):
    padded = bytes(data) + (b"\0" if len(data) % 2 else b"")
    words = array.array("H")
    words.frombytes(padded)
    if sys.byteorder != "little":
        words.byteswap()
    total = sum(words) - words[field // 2] - words[field // 2 + 1]
    while total >> 16:
        total = (total & 0xFFFF) + (total >> 16)
    return total + len(data)


def lower_imports(path):
    with open(path, "rb") as image:
        data = bytearray(image.read())
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise SystemExit(f"{path}: not an image")
    sections = struct.unpack_from("<H", data, pe + 6)[0]
    optional_size = struct.unpack_from("<H", data, pe + 20)[0]
    optional = pe + 24
    plus = struct.unpack_from("<H", data, optional)[0] == 0x20B
    directories = optional + (112 if plus else 96)
    import_rva = struct.unpack_from("<I", data, directories + 8)[0]
    if import_rva == 0:
        return
    spans = []
    for index in range(sections):
        header = optional + optional_size + 40 * index
        virtual_size, address, raw_size, raw_offset = struct.unpack_from("<IIII", data, header + 8)
        spans.append((address, max(virtual_size, raw_size), raw_offset))

    def offset(rva):
        for address, size, raw in spans:
            if address <= rva < address + size:
                return rva - address + raw
        raise SystemExit(f"{path}: address {rva:#x} lies in no section")

    changed = False
    descriptor = offset(import_rva)
    while True:
        name_rva = struct.unpack_from("<I", data, descriptor + 12)[0]
        if name_rva == 0:
            break
        start = offset(name_rva)
        end = data.index(0, start)
        lower = bytes(data[start:end]).lower()
        if lower != data[start:end]:
            data[start:end] = lower
            changed = True
        descriptor += 20
    if not changed:
        return
    field = optional + 64
    if struct.unpack_from("<I", data, field)[0] != 0:
        struct.pack_into("<I", data, field, checksum(data, field))
    with open(path, "wb") as image:
        image.write(data)


if __name__ == "__main__":
    for image_path in sys.argv[1:]:
        lower_imports(image_path)
