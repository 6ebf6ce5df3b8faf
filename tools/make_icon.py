#!/usr/bin/env python3
"""Writes the game's application icon: packaging/icons/org.vilarejo.Vilarejo.svg and a PNG at
each size desktops look for (packaging/icons/SIZE/org.vilarejo.Vilarejo.png).

The picture: a little house with a red tiled roof on a green hill, the road in front of it, a
yellow car on the road and the sun behind, on a rounded sky-blue tile. The same shapes are
written as SVG and drawn into the PNGs by a small rasteriser here (no imaging library), so the
files are deterministic: running it again gives the same bytes.
Usage: tools/make_icon.py [--check]   (--check: fail when a committed file differs)
"""
import struct
import sys
import zlib
from pathlib import Path

NAME = "org.vilarejo.Vilarejo"
SIZES = (16, 24, 32, 48, 64, 128, 256)
VIEW = 64.0  # the SVG's view box, shapes are given in its units
SUBSAMPLES = 4  # per pixel side

# (kind, colour, geometry). Kinds: "rrect" (x, y, w, h, r), "circle" (cx, cy, r),
# "poly" ((x, y), ...), drawn in order over each other.
SHAPES = [
    ("rrect", "#5fb8e8", (2, 2, 60, 60, 12)),
    ("circle", "#ffd23f", (46, 17, 8)),
    ("poly", "#4caf50", ((2, 40), (18, 33), (34, 36), (50, 31), (62, 35), (62, 50), (2, 50))),
    ("poly", "#f4ead5", ((13, 30), (29, 30), (29, 44), (13, 44))),
    ("poly", "#c8462c", ((10, 31), (21, 20), (32, 31))),
    ("poly", "#7a4a2a", ((19, 36), (23, 36), (23, 44), (19, 44))),
    ("poly", "#3d6f9e", ((24, 33), (27, 33), (27, 36), (24, 36))),
    ("poly", "#3f9142", ((2, 54), (62, 54), (62, 62), (2, 62))),
    ("poly", "#555a60", ((2, 46), (62, 46), (62, 54), (2, 54))),
    ("poly", "#f2f2f2", ((6, 49.5), (14, 49.5), (14, 50.5), (6, 50.5))),
    ("poly", "#f2f2f2", ((50, 49.5), (58, 49.5), (58, 50.5), (50, 50.5))),
    ("poly", "#f5b700", ((33, 43), (37, 39), (44, 39), (47, 43), (50, 43), (50, 48), (30, 48), (30, 43))),
    ("poly", "#bfe3f5", ((35, 43), (38, 40), (40, 40), (40, 43))),
    ("poly", "#bfe3f5", ((41, 43), (41, 40), (43.5, 40), (45.5, 43))),
    ("circle", "#222222", (35, 48, 2.6)),
    ("circle", "#222222", (45, 48, 2.6)),
]
# Everything outside the rounded tile stays transparent.
CLIP = SHAPES[0][2]


def svg():
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{int(VIEW)}" height="{int(VIEW)}" '
           f'viewBox="0 0 {int(VIEW)} {int(VIEW)}">',
           f'<clipPath id="tile"><rect x="{CLIP[0]}" y="{CLIP[1]}" width="{CLIP[2]}" height="{CLIP[3]}" rx="{CLIP[4]}"/></clipPath>',
           '<g clip-path="url(#tile)">']
    for kind, colour, g in SHAPES:
        if kind == "rrect":
            out.append(f'<rect x="{g[0]}" y="{g[1]}" width="{g[2]}" height="{g[3]}" rx="{g[4]}" fill="{colour}"/>')
        elif kind == "circle":
            out.append(f'<circle cx="{g[0]}" cy="{g[1]}" r="{g[2]}" fill="{colour}"/>')
        else:
            points = " ".join(f"{x:g},{y:g}" for x, y in g)
            out.append(f'<polygon points="{points}" fill="{colour}"/>')
    out.append("</g></svg>")
    return "\n".join(out) + "\n"


def inside_rrect(x, y, g):
    rx, ry, w, h, r = g
    if x < rx or y < ry or x > rx + w or y > ry + h:
        return False
    cx = min(max(x, rx + r), rx + w - r)
    cy = min(max(y, ry + r), ry + h - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def inside_poly(x, y, points):
    hit = False
    n = len(points)
    for i in range(n):
        (x1, y1), (x2, y2) = points[i], points[(i + 1) % n]
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            hit = not hit
    return hit


def bounds(kind, g):
    if kind == "rrect":
        return g[0], g[1], g[0] + g[2], g[1] + g[3]
    if kind == "circle":
        return g[0] - g[2], g[1] - g[2], g[0] + g[2], g[1] + g[2]
    xs, ys = [p[0] for p in g], [p[1] for p in g]
    return min(xs), min(ys), max(xs), max(ys)


def inside(kind, g, x, y):
    if kind == "rrect":
        return inside_rrect(x, y, g)
    if kind == "circle":
        return (x - g[0]) ** 2 + (y - g[1]) ** 2 <= g[2] * g[2]
    return inside_poly(x, y, g)


def rgb(colour):
    return tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5))


def raster(size):
    """RGBA rows: each pixel's subsamples take the colour of the topmost shape covering them."""
    scale = VIEW / size
    n = SUBSAMPLES
    pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(size * size)]
    boxes = [bounds(kind, g) for kind, _, g in SHAPES]
    colours = [rgb(c) for _, c, _ in SHAPES]
    for py in range(size):
        for px in range(size):
            acc = pixels[py * size + px]
            for sy in range(n):
                y = (py + (sy + 0.5) / n) * scale
                for sx in range(n):
                    x = (px + (sx + 0.5) / n) * scale
                    if not inside_rrect(x, y, CLIP):
                        continue
                    for i in range(len(SHAPES) - 1, -1, -1):
                        x0, y0, x1, y1 = boxes[i]
                        if x0 <= x <= x1 and y0 <= y <= y1 and inside(SHAPES[i][0], SHAPES[i][2], x, y):
                            c = colours[i]
                            acc[0] += c[0]
                            acc[1] += c[1]
                            acc[2] += c[2]
                            acc[3] += 1
                            break
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            r, g, b, a = pixels[py * size + px]
            if a == 0:
                row += b"\0\0\0\0"
            else:
                row += bytes((round(r / a), round(g / a), round(b / a), round(255 * a / (n * n))))
        rows.append(bytes(row))
    return rows


def png(size):
    raw = b"".join(b"\0" + row for row in raster(size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def files(root):
    icons = root / "packaging" / "icons"
    yield icons / f"{NAME}.svg", svg().encode()
    for size in SIZES:
        yield icons / str(size) / f"{NAME}.png", png(size)


def main():
    check = "--check" in sys.argv[1:]
    root = Path(__file__).resolve().parent.parent
    stale = []
    for path, data in files(root):
        if check:
            if not path.is_file() or path.read_bytes() != data:
                stale.append(str(path.relative_to(root)))
            continue
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)
    if stale:
        print("make_icon: these icon files differ from what tools/make_icon.py writes (run it and commit):")
        for s in stale:
            print("  " + s)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
