#!/usr/bin/env python3
"""Converts an X window dump (xwd, true colour, 24 or 32 bits per pixel) into a PNG.

Usage: xwd_to_png.py IN.xwd OUT.png [WIDTH HEIGHT]
With WIDTH and HEIGHT, only the top left part of that size is kept.
Only the standard library: the dump's header gives the masks and the row
length, the PNG is written with zlib.
"""
import struct
import sys
import zlib


def shift_of(mask):
    shift = 0
    while mask and not mask & 1:
        mask >>= 1
        shift += 1
    return shift, mask


def read_xwd(path, keep_width=None, keep_height=None):
    data = open(path, "rb").read()
    header_size = struct.unpack(">I", data[:4])[0]
    byte_order = ">"
    if header_size > 10000:  # written on a little-endian server
        byte_order = "<"
        header_size = struct.unpack("<I", data[:4])[0]
    fields = struct.unpack(byte_order + "25I", data[:100])
    (header_size, version, pixmap_format, depth, width, height, _xoffset, image_order,
     _unit, _bit_order, _pad, bits_per_pixel, bytes_per_line, _visual, red, green, blue,
     _bits_rgb, _entries, ncolors) = fields[:20]
    if version != 7 or pixmap_format != 2 or bits_per_pixel not in (24, 32):
        raise SystemExit(f"{path}: only true-colour ZPixmap dumps are read "
                         f"(version {version}, format {pixmap_format}, {bits_per_pixel} bpp)")
    offset = header_size + 12 * ncolors
    step = bits_per_pixel // 8
    pixel_order = "little" if image_order == 0 else "big"
    masks = [shift_of(m) for m in (red, green, blue)]
    width = min(width, keep_width or width)
    height = min(height, keep_height or height)
    rows = []
    for y in range(height):
        line = data[offset + y * bytes_per_line: offset + y * bytes_per_line + width * step]
        out = bytearray(b"\0")  # filter type 0 for the row
        for x in range(0, width * step, step):
            pixel = int.from_bytes(line[x:x + step], pixel_order)
            for shift, mask in masks:
                value = (pixel >> shift) & mask
                out.append(value * 255 // mask if mask else 0)
        rows.append(bytes(out))
    return width, height, b"".join(rows)


def write_png(path, width, height, raw):
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


if __name__ == "__main__":
    if len(sys.argv) not in (3, 5):
        raise SystemExit(__doc__)
    size = [int(v) for v in sys.argv[3:5]] or [None, None]
    write_png(sys.argv[2], *read_xwd(sys.argv[1], *size))
