#!/usr/bin/env python3
"""Writes the game's models (assets/models/*.glb, glTF 2.0 binary) and textures
(assets/textures/**.png) from code: low-poly cars (body, cabin, glass, lights), wheels with
rims, the motorbike, the gas truck, the trailer and its loads, gas cylinders, houses,
buildings, shops, the church and its tower, trees, street lamps, traffic-light heads, the
town's roads with lane markings and pavements, job markers and the showroom's stand; small
procedural textures (asphalt, pavement, grass, brick, roof tiles, the clothing and speaker
textures the scenes name). Deterministic: the same bytes every run. Models stand on y = 0 and
face +z; unit models (houses, buildings) span -0.5..0.5 across and 0..1 up, so an object's
scale gives their size. `--out DIR` writes under DIR/assets instead."""
import argparse
import pathlib
import struct
import sys
import zlib

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import glb  # noqa: E402
import town_cars  # noqa: E402

WHITE = (1, 1, 1, 1)
GLASS = (0.35, 0.5, 0.6, 1)
TRIM = (0.2, 0.2, 0.22, 1)
LAMP = (1, 0.95, 0.8, 1)
TAIL = (0.8, 0.05, 0.05, 1)
TYRE = (0.08, 0.08, 0.08, 1)

WHEEL_STYLES = 5           # rim designs; the wheel shop's sets take them in turn
ROAD_HALF_WIDTH = {"avenue": 7, "street": 5}


def car(length, width, height, wheelbase, style):
    """Body (painted), glass, trim, lights; the wheels are their own objects. The cabin's shape
    varies with style: a hatch, a saloon, a pickup's short cab, a low coupé."""
    m = glb.Mesh()
    body, glass, trim, lights = m.part("body", WHITE, 0.3, 0.4), m.part("glass", GLASS, 0.1, 0.1), m.part("trim", TRIM), m.part("lights", LAMP)
    tails = m.part("tail-lights", TAIL)
    hw, hl = width / 2, length / 2
    sill, belt = 0.3, 0.3 + (height - 0.3) * 0.5
    body.box((-hw, sill, -hl), (hw, belt, hl))
    kind = style % 4
    if kind == 0:    # hatch: the cabin to the back
        c0, c1 = -hl + 0.2, hl * 0.35
    elif kind == 1:  # saloon: a boot behind
        c0, c1 = -hl * 0.55, hl * 0.4
    elif kind == 2:  # pickup: a short cab, a bed behind
        c0, c1 = -hl * 0.1, hl * 0.45
        trim.box((-hw + 0.05, belt, -hl + 0.05), (hw - 0.05, belt + 0.05, c0 - 0.1))
    else:            # coupé: a low cabin in the middle
        c0, c1 = -hl * 0.45, hl * 0.25
    roof = height
    glass.box((-hw + 0.12, belt, c0 + 0.1), (hw - 0.12, roof - 0.08, c1 - 0.1))
    body.box((-hw + 0.1, roof - 0.08, c0 + 0.15), (hw - 0.1, roof, c1 - 0.15))
    for x in (-hw + 0.12, hw - 0.22):
        body.box((x, belt, c0), (x + 0.1, roof - 0.08, c0 + 0.12))
        body.box((x, belt, c1 - 0.12), (x + 0.1, roof - 0.08, c1))
    trim.box((-hw - 0.02, sill - 0.05, hl - 0.1), (hw + 0.02, sill + 0.12, hl + 0.05))
    trim.box((-hw - 0.02, sill - 0.05, -hl - 0.05), (hw + 0.02, sill + 0.12, -hl + 0.1))
    for x in (-hw + 0.15, hw - 0.45):
        lights.box((x, belt - 0.18, hl - 0.02), (x + 0.3, belt - 0.05, hl + 0.02))
        tails.box((x, belt - 0.18, -hl - 0.02), (x + 0.3, belt - 0.05, -hl + 0.02))
    for z in (-wheelbase / 2, wheelbase / 2):  # wheel arches
        trim.box((-hw - 0.01, sill, z - 0.45), (hw + 0.01, sill + 0.08, z + 0.45))
    return m


def wheel(style):
    """A wheel 1 m across, its axle along x: the rim first, the tyre second."""
    m = glb.Mesh()
    rim, tyre = m.part("rim", (0.75, 0.75, 0.78, 1), 0.8, 0.3), m.part("tyre", TYRE, 0, 0.9)
    tyre.cylinder((0, 0, 0), 0.5, 0.11, axis="x", sides=14)
    rim.cylinder((0, 0, 0), 0.33, 0.115, axis="x", sides=10 + 2 * style)
    spokes = 3 + style
    import math
    for k in range(spokes):
        a = 2 * math.pi * k / spokes
        y, z = math.sin(a) * 0.2, math.cos(a) * 0.2
        rim.box((0.11, y - 0.03, z - 0.03), (0.13, y + 0.03, z + 0.03))
    return m


def motorbike():
    m = glb.Mesh()
    frame, seat, tyre, chrome = m.part("frame", WHITE, 0.4, 0.4), m.part("seat", (0.1, 0.1, 0.1, 1)), m.part("tyre", TYRE), m.part("chrome", (0.8, 0.8, 0.85, 1), 0.9, 0.2)
    for z in (0.7, -0.7):
        tyre.cylinder((0, -0.1, z), 0.3, 0.06, axis="x", sides=12)
        chrome.cylinder((0, -0.1, z), 0.12, 0.065, axis="x", sides=8)
    frame.box((-0.15, 0.05, -0.4), (0.15, 0.35, 0.4))         # engine and frame
    frame.box((-0.18, 0.3, 0.0), (0.18, 0.5, 0.45))            # tank
    seat.box((-0.15, 0.4, -0.55), (0.15, 0.5, 0.0))
    chrome.box((-0.03, 0.0, 0.55), (0.03, 0.65, 0.62))         # fork
    chrome.box((-0.35, 0.62, 0.55), (0.35, 0.66, 0.6))         # bars
    chrome.cylinder((0.18, 0.05, -0.45), 0.05, 0.25, axis="z", sides=6)  # exhaust
    return m


def truck():
    """The gas truck: a cab and an open bed with side rails, on six wheels."""
    m = glb.Mesh()
    cab, glass, bed, tyre = m.part("cab", WHITE, 0.2, 0.5), m.part("glass", GLASS, 0.1, 0.1), m.part("bed", (0.45, 0.45, 0.48, 1)), m.part("tyre", TYRE)
    cab.box((-1.0, 0.5, 1.2), (1.0, 1.8, 2.5))
    glass.box((-0.9, 1.3, 2.45), (0.9, 1.75, 2.52))
    cab.box((-1.0, 1.8, 1.3), (1.0, 2.2, 2.4))
    glass.box((-0.92, 1.85, 2.38), (0.92, 2.15, 2.42))
    bed.box((-1.05, 0.5, -2.5), (1.05, 0.7, 1.15))
    for x in (-1.05, 0.95):
        bed.box((x, 0.7, -2.5), (x + 0.1, 1.3, 1.15))
    bed.box((-1.05, 0.7, -2.5), (1.05, 1.3, -2.4))
    for z in (1.8, -1.2, -2.0):
        for x in (-0.95, 0.95):
            tyre.cylinder((x, 0.45, z), 0.45, 0.15, axis="x", sides=12)
    return m


def trailer():
    m = glb.Mesh()
    box, tyre, bar = m.part("box", WHITE, 0.2, 0.6), m.part("tyre", TYRE), m.part("bar", TRIM, 0.6, 0.4)
    box.box((-0.8, 0.45, -1.2), (0.8, 0.55, 1.2))
    for x in (-0.8, 0.72):
        box.box((x, 0.55, -1.2), (x + 0.08, 0.95, 1.2))
    box.box((-0.8, 0.55, -1.2), (0.8, 0.95, -1.12))
    box.box((-0.8, 0.55, 1.12), (0.8, 0.95, 1.2))
    bar.box((-0.05, 0.4, 1.2), (0.05, 0.5, 2.2))
    for x in (-0.9, 0.9):
        tyre.cylinder((x, 0.3, 0), 0.3, 0.08, axis="x", sides=12)
    return m


def crate():
    m = glb.Mesh()
    wood, band = m.part("wood", (0.62, 0.45, 0.25, 1)), m.part("band", (0.35, 0.25, 0.12, 1))
    wood.box((-0.5, 0, -0.5), (0.5, 1, 0.5))
    for y in (0.1, 0.85):
        band.box((-0.51, y, -0.51), (0.51, y + 0.05, 0.51))
    return m


def gas_cylinder():
    m = glb.Mesh()
    steel, valve = m.part("steel", WHITE, 0.5, 0.4), m.part("valve", (0.7, 0.6, 0.2, 1), 0.9, 0.3)
    steel.cylinder((0, 0.25, 0), 0.18, 0.25, sides=10)
    steel.cylinder((0, 0.55, 0), 0.1, 0.05, sides=8)
    valve.cylinder((0, 0.63, 0), 0.04, 0.04, sides=6)
    return m


def house(flat):
    """A unit building: walls (textured), then a roof: gabled for a house, a parapet for a flat one."""
    m = glb.Mesh()
    walls, roof, windows, door = m.part("walls", WHITE), m.part("roof", WHITE), m.part("windows", GLASS, 0.1, 0.2), m.part("door", (0.35, 0.22, 0.12, 1))
    top = 0.78 if not flat else 0.97
    walls.box((-0.5, 0, -0.5), (0.5, top, 0.5), tile=0.25)
    if flat:
        roof.box((-0.5, 0.97, -0.5), (0.5, 1.0, 0.5))
        for row in (0.25, 0.6):
            for x in (-0.3, 0.1):
                windows.box((x, row, 0.5), (x + 0.2, row + 0.15, 0.51))
                windows.box((x, row, -0.51), (x + 0.2, row + 0.15, -0.5))
    else:
        roof.prism((-0.55, top, -0.55), (0.55, 1.0, 0.55), ridge_along_z=False)
        windows.box((0.1, 0.35, 0.5), (0.35, 0.6, 0.51))
        windows.box((-0.35, 0.35, -0.51), (-0.1, 0.6, -0.5))
    door.box((-0.3, 0, 0.5), (-0.1, 0.4, 0.52))
    return m


def shop():
    m = house(True)
    awning = m.part("awning", (0.9, 0.4, 0.1, 1))
    awning.box((-0.5, 0.45, 0.5), (0.5, 0.5, 0.62))
    return m


def church():
    m = glb.Mesh()
    walls, roof, windows, door = m.part("walls", WHITE), m.part("roof", WHITE), m.part("windows", (0.3, 0.4, 0.8, 1), 0.1, 0.2), m.part("door", (0.35, 0.22, 0.12, 1))
    walls.box((-0.5, 0, -0.5), (0.5, 0.7, 0.5), tile=0.1)
    roof.prism((-0.55, 0.7, -0.5), (0.55, 1.0, 0.5))
    for z in (-0.3, 0.0, 0.3):
        windows.box((0.5, 0.3, z - 0.05), (0.51, 0.55, z + 0.05))
        windows.box((-0.51, 0.3, z - 0.05), (-0.5, 0.55, z + 0.05))
    door.box((-0.12, 0, -0.51), (0.12, 0.4, -0.49))
    return m


def tower():
    m = glb.Mesh()
    walls, roof, bell = m.part("walls", WHITE), m.part("roof", WHITE), m.part("bell", (0.7, 0.55, 0.2, 1), 0.9, 0.3)
    walls.box((-0.5, 0, -0.5), (0.5, 0.75, 0.5), tile=0.2)
    bell.box((-0.3, 0.62, -0.51), (0.3, 0.72, 0.51))
    roof.cone((0, 0.75, 0), 0.62, 0.25, sides=4)
    walls.box((-0.04, 1.0, -0.04), (0.04, 1.06, 0.04))  # the cross
    walls.box((-0.1, 1.02, -0.02), (0.1, 1.04, 0.02))
    return m


def tree():
    m = glb.Mesh()
    trunk, leaves = m.part("trunk", (0.4, 0.27, 0.15, 1)), m.part("leaves", (0.2, 0.5, 0.2, 1))
    trunk.cylinder((0, 1.2, 0), 0.15, 1.2, sides=6)
    leaves.cone((0, 1.6, 0), 1.6, 2.4, sides=8)
    leaves.cone((0, 2.8, 0), 1.2, 2.0, sides=8)
    return m


def street_lamp():
    m = glb.Mesh()
    pole, head = m.part("pole", (0.3, 0.3, 0.32, 1), 0.7, 0.4), m.part("lamp", LAMP)
    pole.cylinder((0, 3, 0), 0.08, 3, sides=6)
    pole.box((-0.05, 5.9, 0), (0.05, 6.0, 1.2))
    head.box((-0.15, 5.75, 1.0), (0.15, 5.9, 1.4))
    return m


def traffic_light():
    """A pole and a head with three lamps: red, amber and green, each its own part, so the
    renderer's materials show which is lit."""
    m = glb.Mesh()
    pole, red, amber, green = (m.part("pole", (0.15, 0.15, 0.15, 1), 0.6, 0.5), m.part("red", (1, 0.1, 0.1, 1)),
                               m.part("amber", (1, 0.7, 0.1, 1)), m.part("green", (0.1, 0.9, 0.3, 1)))
    pole.cylinder((0, 1.8, 0), 0.07, 1.8, sides=6)
    pole.box((-0.2, 3.4, -0.15), (0.2, 4.6, 0.15))
    for part, y in ((red, 4.3), (amber, 4.0), (green, 3.7)):
        part.cylinder((0, y, 0.16), 0.12, 0.02, axis="z", sides=8)
    return m


def marker():
    """A job marker: an arrow over a ring, 1 m tall."""
    m = glb.Mesh()
    ring, arrow = m.part("ring", WHITE), m.part("arrow", WHITE)
    ring.cylinder((0, 0.02, 0), 1.5, 0.02, sides=16)
    arrow.cone((0, 1.5, 0), 0.4, -0.8, sides=8) if False else arrow.cone((0, 0.8, 0), 0.4, 0.7, sides=8)
    arrow.box((-0.1, 1.5, -0.1), (0.1, 2.2, 0.1))
    return m


def stand():
    """The showroom's turntable."""
    m = glb.Mesh()
    top, edge = m.part("top", (0.85, 0.85, 0.88, 1), 0.6, 0.3), m.part("edge", (0.2, 0.2, 0.22, 1))
    top.cylinder((0, 0.1, 0), 3.5, 0.1, sides=24)
    edge.cylinder((0, 0.02, 0), 3.7, 0.02, sides=24)
    return m


def road(x0, z0, x1, z1, avenue, crossings):
    """A road surface from (x0, z0) to (x1, z1) with dashed centre markings (solid on the avenue),
    edge lines, and raised pavements along both edges between the crossings."""
    m = glb.Mesh()
    asphalt, paint, kerb = m.part("asphalt", WHITE), m.part("markings", (0.95, 0.95, 0.9, 1)), m.part("pavement", WHITE)
    along_x = (x1 - x0) > (z1 - z0)
    asphalt.quad((x0, 0, z1), (x1, 0, z1), (x1, 0, z0), (x0, 0, z0), ((x1 - x0) / 8, (z1 - z0) / 8))
    lo, hi = (x0, x1) if along_x else (z0, z1)
    mid = (z0 + z1) / 2 if along_x else (x0 + x1) / 2
    half = ((z1 - z0) if along_x else (x1 - x0)) / 2

    def strip(a, b, c, w, y=0.01, part=paint, h=0.0):
        if along_x:
            part.box((a, y - h, c - w), (b, y, c + w)) if h else part.quad((a, y, c + w), (b, y, c + w), (b, y, c - w), (a, y, c - w))
        else:
            part.box((c - w, y - h, a), (c + w, y, b)) if h else part.quad((c - w, y, b), (c + w, y, b), (c + w, y, a), (c - w, y, a))

    def free(a, b):
        """The stretches of a..b that are not inside a crossing street."""
        cuts = sorted(crossings)
        out, at = [], a
        for c, w in cuts:
            if c + w <= at or c - w >= b:
                continue
            if c - w > at:
                out.append((at, c - w))
            at = max(at, c + w)
        if at < b:
            out.append((at, b))
        return out
    for a, b in free(lo, hi):
        if avenue:
            strip(a, b, mid - 0.15, 0.06)
            strip(a, b, mid + 0.15, 0.06)
        else:
            d = a + 1
            while d + 3 <= b - 1:
                strip(d, d + 3, mid, 0.08)
                d += 6
        for side in (-1, 1):
            strip(a, b, mid + side * (half - 0.3), 0.07)
            strip(a, b, mid + side * (half + 1.5), 1.5, y=0.15, part=kerb, h=0.17)
    return m


def town_roads():
    """One model per road of the town, named by the road's id: streets every 100 m from -200 to
    200 both ways (the avenue at z = 0 is 14 m wide, the others 10), and the highway east."""
    streets = [("z", c) for c in range(-200, 201, 100)] + [("x", c) for c in range(-200, 201, 100)]
    out = {}
    for axis, c in streets:
        avenue = (axis, c) == ("z", 0)
        h = (7 if avenue else 5)
        crossings = [(k, 7 if (axis == "x" and k == 0) else 5) for k in range(-200, 201, 100)]
        if axis == "z":
            out[f"road-z{c}"] = road(-200 - 5, c - h, 200 + 5, c + h, avenue, crossings)
        else:
            out[f"road-x{c}"] = road(c - h, -200 - 5, c + h, 200 + 5, False, crossings)
    out["road-highway"] = road(200, -7, 1000, 7, True, [(200, 5)])
    return out


def models():
    out = {}
    for i, (name, _mass, _top, _t, length, width, height, wheelbase) in enumerate(town_cars.CARS):
        out[f"car-{i}"] = car(length, width, height, wheelbase, town_cars.BODY_STYLES[i])
    out["traffic-car"] = car(4.0, 1.8, 1.45, 2.6, 1)
    for s in range(WHEEL_STYLES):
        out[f"wheel-{s}"] = wheel(s)
    out.update({"motorbike": motorbike(), "gas-truck": truck(), "trailer": trailer(), "crate": crate(),
                "gas-cylinder": gas_cylinder(), "house": house(False), "building": house(True), "shop": shop(),
                "church": church(), "church-tower": tower(), "tree": tree(), "street-lamp": street_lamp(),
                "traffic-light": traffic_light(), "marker": marker(), "stand": stand()})
    out.update(town_roads())
    return out


# Textures: 32x32 RGB, each a few hundred bytes.
SIZE = 32


def lcg(seed):
    state = seed
    while True:
        state = (state * 1103515245 + 12345) % (1 << 31)
        yield (state >> 8) & 0xFF


def png(pixels):
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", len(pixels[0]), len(pixels), 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def noise(base, spread, seed):
    r = lcg(seed)
    return [[tuple(max(0, min(255, c + (next(r) * spread // 255) - spread // 2)) for c in base) for _ in range(SIZE)]
            for _ in range(SIZE)]


def brick(mortar, stone, seed):
    r = lcg(seed)
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            offset = 8 if (y // 8) % 2 else 0
            edge = y % 8 == 7 or (x + offset) % 16 == 15
            v = next(r) % 24 - 12
            row.append(mortar if edge else tuple(max(0, min(255, c + v)) for c in stone))
        rows.append(row)
    return rows


def tiles(a, b):
    return [[a if (y % 8 < 6) ^ ((x // 8 + y // 8) % 2 == 0 and y % 8 == 7) else b for x in range(SIZE)] for y in range(SIZE)]


def stripes(a, b, width=4, diagonal=False):
    return [[a if ((x + (y if diagonal else 0)) // width) % 2 else b for x in range(SIZE)] for y in range(SIZE)]


def plain(colour):
    return [[colour] * SIZE for _ in range(SIZE)]


def dots(a, b):
    return [[b if (x % 8 in (3, 4) and y % 8 in (3, 4)) else a for x in range(SIZE)] for y in range(SIZE)]


PALETTE = [(200, 40, 40), (40, 90, 200), (240, 200, 40), (40, 160, 80), (240, 240, 240), (30, 30, 30), (230, 120, 20)]


def textures():
    out = {
        "asphalt": noise((70, 70, 74), 40, 1), "pavement": brick((150, 150, 150), (190, 188, 180), 2),
        "grass": noise((96, 150, 70), 60, 3), "brick": brick((200, 195, 185), (170, 80, 60), 4),
        "plaster": noise((230, 220, 200), 20, 5), "roof-tiles": tiles((170, 70, 45), (130, 50, 35)),
    }
    # The clothing store's and the appearance shop's textures, one colour or pattern per index.
    counts = {"shirt": 5, "shorts": 4, "cap": 4, "helmet": 4, "watch": 3, "backpack": 3, "look-shirt": 4, "look-shorts": 3}
    for kind, n in counts.items():
        for i in range(n):
            a, b = PALETTE[i % len(PALETTE)], PALETTE[(i + 3) % len(PALETTE)]
            out[f"character/{kind}-{i}"] = [plain, lambda c: stripes(c, b), lambda c: dots(c, b),
                                            lambda c: stripes(c, b, 2, True)][i % 4](a)
    for kind in ("outfit-shirt", "outfit-shorts", "outfit-cap", "outfit-helmet", "outfit-watch", "outfit-backpack",
                 "car-paint", "moto-paint"):
        out[f"character/{kind}-0"] = plain((200, 200, 200))
    for name, colour in (("preto", (25, 25, 25)), ("vermelho", (190, 30, 30)), ("azul", (30, 60, 190)), ("cromado", (200, 200, 210))):
        out[f"speakers/{name}"] = dots(colour, tuple(min(255, c + 50) for c in colour))
    return out


def write(out):
    models_dir, textures_dir = out / "assets" / "models", out / "assets" / "textures"
    for name, mesh in models().items():
        path = models_dir / f"{name}.glb"
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(glb.glb(mesh, name))
    for name, pixels in textures().items():
        path = textures_dir / f"{name}.png"
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(png(pixels))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", type=pathlib.Path, default=pathlib.Path(__file__).resolve().parent.parent)
    write(parser.parse_args().out)


if __name__ == "__main__":
    main()
