#!/usr/bin/env python3
"""Draws the instrument's logo (139 x 78, RGBA) into logo.png: a dark plate with a rounded
olive rim and one period of a thick wave whose colour runs from coral to yellow."""
import math
import struct
import zlib

W, H = 139, 78
RIM = (0x66, 0x62, 0x50)
PLATE = (0x25, 0x28, 0x46)
CORAL = (0xFF, 0x7F, 0x50)
YELLOW = (0xFF, 0xFF, 0x00)


def coverage(x, y, radius):
    """Share of pixel (x, y) inside the plate with rounded corners, from 4 x 4 samples."""
    inside = 0
    for sy in range(4):
        for sx in range(4):
            px, py = x + (sx + 0.5) / 4, y + (sy + 0.5) / 4
            cx = min(max(px, radius), W - radius)
            cy = min(max(py, radius), H - radius)
            inside += (px - cx) ** 2 + (py - cy) ** 2 <= radius ** 2
    return inside / 16


def wave_distance(x, y):
    """Vertical distance of (x, y) from the wave through the middle of the plate."""
    t = (x - 12) / (W - 24)
    return abs(y - (H / 2 - 22 * math.sin(2 * math.pi * t)))


def pixel(x, y):
    outer = coverage(x, y, 14)
    if outer == 0:
        return (0, 0, 0, 0)
    colour = RIM
    inner = coverage(x - 4, y - 4, 10) if 4 <= x < W - 4 and 4 <= y < H - 4 else 0
    if inner > 0:
        colour = tuple(round(p * inner + r * (1 - inner)) for p, r in zip(PLATE, RIM))
        if 12 <= x < W - 12:
            strength = max(0.0, min(1.0, 4.5 - wave_distance(x + 0.5, y + 0.5)))
            t = (x - 12) / (W - 24)
            ink = tuple(round(c + (e - c) * t) for c, e in zip(CORAL, YELLOW))
            colour = tuple(round(i * strength + c * (1 - strength)) for i, c in zip(ink, colour))
    return colour + (round(255 * outer),)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


rows = b"".join(b"\0" + bytes(v for x in range(W) for v in pixel(x, y)) for y in range(H))
png = (b"\x89PNG\r\n\x1a\n"
       + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0))
       + chunk(b"IDAT", zlib.compress(rows, 9))
       + chunk(b"IEND", b""))

with open(__file__.rsplit("/", 1)[0] + "/logo.png", "wb") as out:
    out.write(png)
