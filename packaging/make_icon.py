#!/usr/bin/env python3
"""Draws the game's icon (skidpan.png, 256x256 RGBA): an oval track on grass
in a rounded square, with a red kart drifting on it. Plain Python, no imaging
library; run it again after changing the drawing."""
import math
import struct
import sys
import zlib

SIZE = 256
SS = 3  # samples per pixel side, for smooth edges


def inside_rounded_square(x, y, r=44):
    cx = min(max(x, r), SIZE - r)
    cy = min(max(y, r), SIZE - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def colour_at(x, y):
    """Colour (r, g, b, a) of a point in icon coordinates, or None outside."""
    if not inside_rounded_square(x, y):
        return None
    # Grass with a soft light from the top.
    t = y / SIZE
    col = (int(70 + 40 * (1 - t)), int(160 + 40 * (1 - t)), int(70 + 20 * (1 - t)))
    # The track: an oval ring.
    cx, cy = 128, 136
    ax, ay = 92, 70
    d = math.hypot((x - cx) / ax, (y - cy) / ay)
    half = 0.20
    if abs(d - 1) < half + 0.045:
        col = (235, 235, 235) if int((math.atan2(y - cy, x - cx) + math.pi) * 8) % 2 else (210, 40, 35)
    if abs(d - 1) < half:
        col = (70, 74, 82)
        # Dashed centre line.
        ang = math.atan2(y - cy, x - cx)
        if abs(d - 1) < 0.018 and int((ang + math.pi) * 5) % 2 == 0:
            col = (240, 240, 235)
    # Skid marks behind the kart.
    for off in (-7, 7):
        ang = math.atan2(y - cy, x - cx)
        if -1.9 < ang < -0.9:
            dd = math.hypot((x - cx) / (ax + off * 0.4), (y - cy) / (ay + off * 0.4))
            if abs(dd - 1) < 0.012:
                col = (40, 40, 44)
    # The kart: a red rounded body turned into the drift, with dark wheels.
    kx, ky, rot = 190, 96, math.radians(-30)
    lx = (x - kx) * math.cos(rot) + (y - ky) * math.sin(rot)
    ly = -(x - kx) * math.sin(rot) + (y - ky) * math.cos(rot)
    for wx, wy in ((-15, -14), (15, -14), (-15, 14), (15, 14)):
        if abs(lx - wx) < 7 and abs(ly - wy) < 5:
            col = (25, 25, 28)
    if abs(lx) < 20 and abs(ly) < 11 and (abs(lx) < 14 or abs(ly) < 6 or math.hypot(abs(lx) - 14, abs(ly) - 6) < 5):
        col = (225, 45, 40)
        if abs(lx + 3) < 6 and abs(ly) < 6:
            col = (250, 215, 60)  # the driver's helmet
    return col + (255,)


def render():
    rows = []
    for py in range(SIZE):
        row = bytearray([0])  # PNG filter: none
        for px in range(SIZE):
            acc = [0, 0, 0, 0]
            for sy in range(SS):
                for sx in range(SS):
                    c = colour_at(px + (sx + 0.5) / SS, py + (sy + 0.5) / SS)
                    if c:
                        for i in range(3):
                            acc[i] += c[i]
                        acc[3] += 255
            n = acc[3] // 255
            if n:
                row += bytes([acc[0] // n, acc[1] // n, acc[2] // n, acc[3] // (SS * SS)])
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return b"".join(rows)


def png(data):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(data, 9)) + chunk(b"IEND", b"")


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "skidpan.png"
    with open(out, "wb") as f:
        f.write(png(render()))
    print("icon written to", out)
