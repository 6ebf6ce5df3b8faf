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
import math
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


# The showroom's fifteen cars by class (tools/town_cars.py's CARS, in order): three small
# hatches, the pickup, a hot hatch, family saloons and an estate, then the sports coupés.
CAR_CLASSES = ["hatch", "hatch", "hatch", "pickup", "hatch", "saloon", "estate", "saloon", "saloon", "fastback",
               "coupe", "coupe", "coupe", "coupe", "coupe"]
# Each car's factory paint (the body part's colour; the scene's paint material multiplies it,
# and the workshop's shine works on that material).
CAR_PAINTS = [(0.80, 0.12, 0.10), (0.92, 0.92, 0.90), (0.95, 0.75, 0.10), (0.30, 0.38, 0.22), (0.15, 0.35, 0.75),
              (0.70, 0.72, 0.75), (0.12, 0.35, 0.25), (0.10, 0.14, 0.32), (0.55, 0.08, 0.12), (0.12, 0.12, 0.13),
              (0.95, 0.45, 0.05), (0.98, 0.85, 0.10), (0.10, 0.45, 0.35), (0.85, 0.05, 0.05), (0.20, 0.22, 0.60)]
# Where a class's roof line and body line run, as fractions of the length from the back (0) to
# the front (1): the rear glass's foot, the roof's back and front ends, the windscreen's foot;
# then the boot's (or tailgate's) top and the bonnet's drop at the nose, in metres.
SHAPES = {
    #            rear foot, roof back, roof front, screen foot, tail drop, nose drop
    "hatch":    (0.04, 0.10, 0.58, 0.74, 0.05, 0.24),
    "saloon":   (0.22, 0.36, 0.62, 0.75, 0.06, 0.22),
    "estate":   (0.03, 0.06, 0.60, 0.75, 0.05, 0.22),
    "fastback": (0.12, 0.38, 0.60, 0.74, 0.08, 0.22),
    "pickup":   (0.43, 0.44, 0.62, 0.73, 0.00, 0.18),
    "coupe":    (0.10, 0.40, 0.56, 0.71, 0.08, 0.20),
}


def car(length, width, height, wheelbase, kind, paint=(1, 1, 1), wheel_x=None, wheel_r=0.33, spoiler=False):
    """A car's body, lofted along its length: the lower body (painted, the factory colour) with
    an arch over each wheel, the glasshouse with the roof and pillars, bumpers, sills, arch lips,
    grille, mirrors and plates (trim), headlights and tail-lights. The wheels are their own
    objects, their centres wheel_r above the origin, wheel_x out from the middle (the track's
    half) and half the wheelbase ahead and behind: each sits inside its arch."""
    m = glb.Mesh()
    body, glass, trim = m.part("body", tuple(paint) + (1,), 0.3, 0.4), m.part("glass", (0.7, 0.8, 0.9, 1), 0.1, 0.1), m.part("trim", TRIM)
    lights, tails = m.part("lights", LAMP), m.part("tail-lights", TAIL)
    hw, hl = width / 2, length / 2
    wheel_x = (width - 0.25) / 2 if wheel_x is None else wheel_x
    rear_foot, roof_back, roof_front, screen_foot, tail_drop, nose_drop = SHAPES[kind]
    sill = 0.24
    arch_r = wheel_r + 0.09
    belt = max(wheel_r + arch_r + 0.12, 0.33 + (height - 0.33) * (0.45 if kind != "pickup" else 0.42))
    at = lambda t: -hl + t * length
    axles = (-wheelbase / 2, wheelbase / 2)

    def arch(z):
        """The body's underside at z: the sill, or the arch's curve over a wheel."""
        for a in axles:
            if abs(z - a) < arch_r:
                return wheel_r + math.sqrt(arch_r * arch_r - (z - a) ** 2) * 0.95
        return sill

    def top(z):
        """The lower body's top at z: the tail's drop, the belt, the bonnet falling to the nose."""
        t = (z + hl) / length
        if t < 0.04:
            return belt - tail_drop * (1 - t / 0.04)
        if t > screen_foot:
            f = (t - screen_foot) / (1 - screen_foot)
            return belt - nose_drop * f * f - 0.02 * f
        return belt

    # Sections along the length, close together over the arches so their curves are round.
    zs = {-hl, hl, at(0.04), at(screen_foot), at(0.9)}
    for a in axles:
        for k in range(-6, 7):
            zs.add(a + arch_r * k / 6)
    zs = sorted(z for z in zs if -hl <= z <= hl)
    ends = lambda z: 0.06 * max(0.0, 1 - min(z + hl, hl - z) / 0.3)  # the corners rounded in
    sections = [(z, arch(z), top(z), hw - ends(z), hw - ends(z) - 0.02) for z in zs]
    # At each arch's ends the underside steps up from the sill to the curve: two sections at one z.
    stepped = []
    for sec in sections:
        z = sec[0]
        for a in axles:
            if abs(z - (a - arch_r)) < 1e-6:
                stepped += [sec, (z, arch(z + 1e-4), sec[2], sec[3], sec[4])]
                break
            if abs(z - (a + arch_r)) < 1e-6:
                stepped += [(z, arch(z - 1e-4), sec[2], sec[3], sec[4]), sec]
                break
        else:
            stepped.append(sec)
    body.loft(stepped)
    # The arch lips: a thin dark band round each arch, proud of the body's side.
    for a in axles:
        lip = []
        for k in range(0, 13):
            z = a - arch_r + 2 * arch_r * k / 12
            y = wheel_r + math.sqrt(max(0.0, arch_r * arch_r - (z - a) ** 2)) * 0.95
            lip.append((z, max(sill, y - 0.02), max(sill, y - 0.02) + 0.05, hw + 0.012, hw + 0.012))
        trim.loft(lip)

    # The glasshouse: glass from the rear window's foot to the windscreen's, narrowing upwards.
    roof = height
    zr0, zr1, zr2, zr3 = at(rear_foot), at(roof_back), at(roof_front), at(screen_foot)
    inset_lo, inset_hi = hw - 0.05, hw - 0.2
    glass.loft([(zr0, belt - 0.02, belt + 0.01, inset_lo, inset_lo - 0.01), (zr1, belt - 0.02, roof - 0.03, inset_lo, inset_hi),
                (zr2, belt - 0.02, roof - 0.03, inset_lo, inset_hi), (zr3, belt - 0.02, belt + 0.01, inset_lo, inset_lo - 0.01)])
    body.loft([(zr1 - 0.04, roof - 0.05, roof, inset_hi + 0.01, inset_hi - 0.02),
               (zr2 + 0.04, roof - 0.05, roof, inset_hi + 0.01, inset_hi - 0.02)])
    # Pillars: between the doors, and behind the rear doors on a long cabin.
    pillars = [(zr1 + zr2) / 2] + ([zr1 + 0.08] if zr1 - zr0 < 0.4 and zr2 - zr1 > 1.3 else [])
    for z in pillars:
        body.loft([(z - 0.05, belt, roof - 0.04, inset_lo + 0.012, inset_hi + 0.012),
                   (z + 0.05, belt, roof - 0.04, inset_lo + 0.012, inset_hi + 0.012)])
    if kind == "pickup":
        # The bed behind the cab: a floor, two sides and a tailgate.
        zb = zr0 - 0.05
        trim.box((-hw + 0.08, belt - 0.01, -hl + 0.06), (hw - 0.08, belt + 0.005, zb))
        for x in (-hw + 0.02, hw - 0.1):
            body.box((x, belt, -hl + 0.02), (x + 0.08, belt + 0.3, zb))
        body.box((-hw + 0.02, belt, -hl + 0.02), (hw - 0.02, belt + 0.3, -hl + 0.1))
        body.box((-hw + 0.02, belt, zb - 0.06), (hw - 0.02, belt + 0.3, zb))
    if spoiler:
        y = top(-hl + 0.1)
        trim.box((-hw + 0.1, y + 0.12, -hl + 0.02), (hw - 0.1, y + 0.16, -hl + 0.3))
        for x in (-hw + 0.3, hw - 0.36):
            trim.box((x, y, -hl + 0.12), (x + 0.06, y + 0.12, -hl + 0.2))

    # Bumpers, sills, grille, plates, mirrors.
    nose, tail = top(hl), top(-hl)
    trim.box((-hw + 0.02, sill - 0.02, hl - 0.18), (hw - 0.02, sill + 0.2, hl + 0.06))
    trim.box((-hw + 0.02, sill - 0.02, -hl - 0.06), (hw - 0.02, sill + 0.2, -hl + 0.18))
    for x in (-hw - 0.01, hw - 0.02):  # the sills between the arches
        trim.box((x, sill, -wheelbase / 2 + arch_r), (x + 0.03, sill + 0.07, wheelbase / 2 - arch_r))
    trim.box((-hw * 0.45, sill + 0.24, hl - 0.02), (hw * 0.45, nose - 0.06, hl + 0.015))      # grille
    for z0, z1 in ((hl + 0.06, hl + 0.075), (-hl - 0.075, -hl - 0.06)):  # the plates, pale as the lamps
        lights.box((-0.26, sill + 0.04, z0), (0.26, sill + 0.16, z1))
    for side in (-1, 1):
        x = side * (hw + 0.05)
        body.box((min(x, side * (hw - 0.02)), belt - 0.02, zr3 - 0.18), (max(x, side * (hw - 0.02)), belt + 0.1, zr3 - 0.06))
    # Headlights at the nose, tail-lights at the tail, each a lamp at either corner.
    for side in (-1, 1):
        x0, x1 = sorted((side * (hw - 0.1), side * (hw - 0.42)))
        lights.box((x0, nose - 0.17, hl - 0.06), (x1, nose - 0.05, hl + 0.02))
        tails.box((x0, tail - 0.2, -hl - 0.02), (x1, tail - 0.06, -hl + 0.06))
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
    """A flat block with a shop front: a shop window, an awning, and a sign board over it with a
    band of the shop's colour (parts: walls, roof, windows, door, awning, board, band)."""
    m = house(True)
    awning, board, band = m.part("awning", (0.9, 0.4, 0.1, 1)), m.part("board", WHITE), m.part("band", WHITE)
    m.parts[2].box((-0.05, 0.05, 0.5), (0.42, 0.38, 0.515))
    awning.box((-0.5, 0.44, 0.5), (0.5, 0.49, 0.64))
    for k in range(5):  # stripes: the awning's colour and white by turns
        if k % 2:
            board.box((-0.5 + 0.2 * k, 0.4895, 0.5), (-0.3 + 0.2 * k, 0.4905, 0.64))
    board.box((-0.45, 0.52, 0.5), (0.45, 0.64, 0.53))
    band.box((-0.45, 0.52, 0.53), (0.45, 0.545, 0.535))
    band.box((-0.45, 0.615, 0.53), (0.45, 0.64, 0.535))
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
    """A job marker: a ring on the ground and an arrow pointing down at it from above a
    person's head (a passenger waiting in it stands clear of the arrow)."""
    m = glb.Mesh()
    ring, arrow = m.part("ring", WHITE), m.part("arrow", WHITE)
    ring.cylinder((0, 0.02, 0), 1.5, 0.02, sides=16)
    arrow.cone((0, 2.9, 0), 0.4, -0.6, sides=8)
    arrow.box((-0.1, 2.9, -0.1), (0.1, 3.5, 0.1))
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
        # The worn paint's texture repeats every 2 m along a line and every 0.5 m across it.
        along, across = (b - a) / 2, 2 * w / 0.5
        if along_x:
            part.box((a, y - h, c - w), (b, y, c + w)) if h else part.quad((a, y, c + w), (b, y, c + w), (b, y, c - w), (a, y, c - w), (along, across))
        else:
            part.box((c - w, y - h, a), (c + w, y, b)) if h else part.quad((c - w, y, b), (c + w, y, b), (c + w, y, a), (c - w, y, a), (across, along))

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
        out[f"car-{i}"] = car(length, width, height, wheelbase, CAR_CLASSES[i], CAR_PAINTS[i], wheel_r=town_cars.WHEEL_RADIUS,
                              spoiler=i in (12, 14))
    # The traffic's cars: their wheels 0.9 m out and 0.35 m in radius (tools/make_traffic_scene.py).
    out["traffic-car"] = car(4.0, 1.94, 1.45, 2.6, "saloon", wheel_x=0.9, wheel_r=0.35)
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


def noise(base, spread, seed, size=SIZE):
    """The base colour, each pixel lighter or darker by up to spread / 2: one offset for all three
    channels, so the grain is grey, not coloured speckle."""
    r = lcg(seed)
    return [[_shade(base, (next(r) * spread // 255) - spread // 2) for _ in range(size)] for _ in range(size)]


def _shade(colour, v):
    return tuple(max(0, min(255, c + v)) for c in colour)


def _blotches(size, seed, cells=4):
    """Smooth value noise, -1..1, repeating over the texture: cells x cells random corners,
    blended with a smooth step."""
    r = lcg(seed)
    grid = [[next(r) / 127.5 - 1 for _ in range(cells)] for _ in range(cells)]
    out = []
    for y in range(size):
        row = []
        for x in range(size):
            fx, fy = x * cells / size, y * cells / size
            ix, iy = int(fx), int(fy)
            tx, ty = fx - ix, fy - iy
            tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
            a, b = grid[iy % cells][ix % cells], grid[iy % cells][(ix + 1) % cells]
            c, d = grid[(iy + 1) % cells][ix % cells], grid[(iy + 1) % cells][(ix + 1) % cells]
            row.append((a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty)
        out.append(row)
    return out


def asphalt(size=64):
    """Grey asphalt: a fine grey grain, a few lighter stones and dark tar spots, and broad patches
    a little lighter or darker, all one hue, so the road reads as grey at every mip level."""
    r = lcg(11)
    patches = _blotches(size, 12)
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            v = int(patches[y][x] * 7) + next(r) % 13 - 6
            k = next(r)
            if k > 250:
                v += 22     # a pale stone
            elif k < 6:
                v -= 16     # a tar spot
            row.append(_shade((84, 84, 86), v))
        rows.append(row)
    return rows


def worn_paint(size=32):
    """Road paint worn by the tyres: white with grey patches where the asphalt shows through."""
    r = lcg(13)
    wear = _blotches(size, 14, 4)
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            w = wear[y][x] + (next(r) % 60 - 30) / 100
            row.append(_shade((235, 235, 228), -int(max(0, w) * 150)) if w > 0.15 else _shade((240, 240, 232), next(r) % 12 - 6))
        rows.append(row)
    return rows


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
        "asphalt": asphalt(), "road-paint": worn_paint(), "pavement": brick((150, 150, 150), (190, 188, 180), 2),
        "grass": noise((96, 150, 70), 60, 3), "brick": brick((200, 195, 185), (170, 80, 60), 4),
        "plaster": noise((248, 246, 240), 16, 5), "roof-tiles": tiles((170, 70, 45), (130, 50, 35)),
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
