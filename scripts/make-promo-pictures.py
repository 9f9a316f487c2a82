#!/usr/bin/env python3
"""Draws the reference back end's promo code pictures (1140 x 304 PNG cards) into
tools/devserver/seed/images. Run by scripts/make-assets; outputs are committed."""
import pathlib
import struct
import sys
import zlib

WIDTH, HEIGHT = 1140, 304


def png(path, pixel):
    rows = bytearray()
    for y in range(HEIGHT):
        rows.append(0)  # no filter
        for x in range(WIDTH):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 6, 0, 0, 0)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def card(start, end, accent):
    def pixel(x, y):
        t = x / (WIDTH - 1)
        r, g, b = (int(start[i] + (end[i] - start[i]) * t) for i in range(3))
        # A rounded frame and three diagonal bands: plain, but clearly a coupon.
        margin = 14
        inside = margin <= x < WIDTH - margin and margin <= y < HEIGHT - margin
        if not inside:
            return (255, 255, 255, 255)
        if (x + y) % 220 < 26 and x > WIDTH * 0.62:
            return (*accent, 255)
        if abs(x - 360) < 3 and (y // 12) % 2 == 0:
            return (255, 255, 255, 200)
        return (r, g, b, 255)
    return pixel


def main():
    out = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "tools/devserver/seed/images")
    out.mkdir(parents=True, exist_ok=True)
    png(out / "promo-city.png", card((255, 140, 60), (255, 200, 90), (255, 240, 200)))
    png(out / "promo-park.png", card((40, 160, 90), (120, 210, 120), (220, 255, 220)))
    png(out / "promo-night.png", card((40, 40, 120), (110, 60, 170), (200, 190, 255)))
    png(out / "promo-harbour.png", card((30, 110, 140), (90, 170, 190), (210, 240, 250)))


if __name__ == "__main__":
    main()
