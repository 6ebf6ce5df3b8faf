"""The town's buildings: static boxes filling each block of the street grid (houses along its
streets, a church on the square, a front behind each shop), set back from the sidewalks so that
no road, place, zone, waypoint or GPS node is inside one. make_town.py calls add() and draw().
Colliders only, on the default layer; deterministic sizes from a fixed linear congruential
generator, so the same town comes out on every run."""
from scene_objects import find, obj

FRONT_GAP = 11            # from a road's edge to a building's front: the sidewalk and its zones
CLEARANCE = 3             # the least gap between a building and anything kept clear (a car's length at a place)
GAP = (2, 5)              # between two houses along a street, metres
WIDTH = (8, 17)           # a house's frontage
DEPTH = (8, 15)           # and how far it runs back from the street
STOREY = 3.2
STOREYS = (1, 3)
SINK = 0.5                # how far a building stands into the ground, so no gap shows under it
SQUARE = (-100, 0)        # the south-west corner of the block that is the town square
CHURCH = (16, 26, 12)     # width (x), depth (z), height
TOWER = (6, 6, 22)        # the church's bell tower on its front
SHOP_FRONT = (18, 12, 6)  # frontage, depth, height
SEED = 20240611
COLOUR = (176, 112, 84)

PLACE_GROUPS = ("places", "tow-places")
# Destinations that are zones rather than shops, each with a building front of its own behind it.
FRONTED_ZONES = ("zone-board", "zone-workshop", "zone-moto-workshop", "zone-gas-depot", "zone-tow")
ZONE_GROUPS = ("zones", "waypoints", "junctions", "traffic")
NODE_GROUPS = ("gps",)
# Objects that stand or move on the sidewalks: each keeps its own spot clear.
STANDS = ("player", "moto", "walking", "shops", "garage", "preview", "job-trailer-world", "truck")


class Lcg:
    """The generator's fixed linear congruential sequence, the same on every Python."""
    def __init__(self, seed):
        self.state = seed

    def between(self, lo, hi):
        """A whole number from lo to hi."""
        self.state = (self.state * 1103515245 + 12345) % (1 << 31)
        return lo + (self.state >> 8) % (hi - lo + 1)


def walk_world(o, offset=(0.0, 0.0)):
    """Every object below o (o too) with its world x and z; the town's groups are not rotated,
    so positions add up (a rotated object's own box is widened to its bounding square)."""
    p = o.get("position", [0, 0, 0])
    here = (offset[0] + p[0], offset[1] + p[2])
    yield o, here
    for c in o.get("children", []):
        yield from walk_world(c, here)


def box_footprint(o, xz):
    """The (x0, z0, x1, z1) a box collider of o covers, or None."""
    for c in o.get("components", []):
        if c["kind"] == "BoxCollider":
            sx, _, sz = c.get("size", [1, 1, 1])
            cx, _, cz = c.get("center", [0, 0, 0])
            yaw = o.get("rotation", [0, 0, 0])[1] % 180
            if yaw not in (0, 90):
                sx = sz = (sx * sx + sz * sz) ** 0.5
            elif yaw == 90:
                sx, sz, cx, cz = sz, sx, cz, cx
            x, z = xz[0] + cx, xz[1] + cz
            return (x - sx / 2, z - sz / 2, x + sx / 2, z + sz / 2)
    return None


def around(xz, r):
    return (xz[0] - r, xz[1] - r, xz[0] + r, xz[1] + r)


def kept_clear(scene):
    """What no building may cover, as (what, (x0, z0, x1, z1)): the roads, every place, zone,
    waypoint and GPS node, and what stands on the sidewalks."""
    objects = scene["objects"]
    out = []
    for r in find(objects, "roads")["children"]:
        xs = [v[0] for v in r["components"][0]["vertices"]]
        zs = [v[2] for v in r["components"][0]["vertices"]]
        out.append((r["id"], (min(xs), min(zs), max(xs), max(zs))))
    for group in PLACE_GROUPS + NODE_GROUPS:
        for o, xz in walk_world(find(objects, group)):
            if "position" in o and o["id"] != group:
                out.append((o["id"], around(xz, 0)))
    for group in ZONE_GROUPS:
        for o, xz in walk_world(find(objects, group)):
            box = box_footprint(o, xz)
            if box:
                out.append((o["id"], box))
            elif group == "zones" and o["id"] != group and "position" in o:
                out.append((o["id"], around(xz, 0)))
    for id_ in STANDS:
        o = find(objects, id_)
        if o:
            for part, xz in walk_world(o, parent_offset(objects, id_)):
                if "position" in part:
                    out.append((part["id"], around(xz, 0)))
    return out


def parent_offset(objects, id_, offset=(0.0, 0.0)):
    """The world x and z of the parent of the object id_."""
    for o in objects:
        if o["id"] == id_:
            return offset
        p = o.get("position", [0, 0, 0])
        found = parent_offset(o.get("children", []), id_, (offset[0] + p[0], offset[1] + p[2]))
        if found is not None:
            return found
    return None


def overlaps(a, b, gap=0.0):
    return a[0] < b[2] + gap and b[0] < a[2] + gap and a[1] < b[3] + gap and b[1] < a[3] + gap


def building(id_, name, x0, z0, x1, z1, height):
    """A box from the rectangle (x0, z0)-(x1, z1) up to height, standing into the ground."""
    return obj(id_, name, [{"kind": "BoxCollider", "size": [x1 - x0, height + SINK, z1 - z0],
                            "center": [0, (height - SINK) / 2, 0]}],
               position=[(x0 + x1) / 2, 0, (z0 + z1) / 2])


def footprint(b):
    c = b["components"][0]
    x, _, z = b["position"]
    return (x - c["size"][0] / 2, z - c["size"][2] / 2, x + c["size"][0] / 2, z + c["size"][2] / 2)


def street_halves(scene):
    """Each grid street's half width, by (axis, coordinate), from the road meshes."""
    halves = {}
    for r in find(scene["objects"], "roads")["children"]:
        xs = [v[0] for v in r["components"][0]["vertices"]]
        zs = [v[2] for v in r["components"][0]["vertices"]]
        if r["id"].startswith("road-z"):
            halves[("z", (min(zs) + max(zs)) / 2)] = (max(zs) - min(zs)) / 2
        elif r["id"].startswith("road-x"):
            halves[("x", (min(xs) + max(xs)) / 2)] = (max(xs) - min(xs)) / 2
    return halves


def block_rows(x0, z0, x1, z1, halves, rng):
    """Houses along the four streets round the block (x0, z0)-(x1, z1), as rectangles with a
    height: the south and north rows run the block's width, the west and east rows fill between."""
    west, east = x0 + halves[("x", x0)] + FRONT_GAP, x1 - halves[("x", x1)] - FRONT_GAP
    south, north = z0 + halves[("z", z0)] + FRONT_GAP, z1 - halves[("z", z1)] - FRONT_GAP
    out = []

    def row(lo, hi, place):
        at = lo + rng.between(*GAP)
        while True:
            w = rng.between(*WIDTH)
            if at + w > hi:
                break
            out.append(place(at, at + w, rng.between(*DEPTH), rng.between(*STOREYS) * STOREY))
            at += w + rng.between(*GAP)
    row(west, east, lambda a, b, d, h: (a, south, b, south + d, h))
    row(west, east, lambda a, b, d, h: (a, north - d, b, north, h))
    inner_lo, inner_hi = south + DEPTH[1] + GAP[0], north - DEPTH[1] - GAP[0]
    row(inner_lo, inner_hi, lambda a, b, d, h: (west, a, west + d, b, h))
    row(inner_lo, inner_hi, lambda a, b, d, h: (east - d, a, east, b, h))
    return out


def shop_front(xz, halves):
    """A shop's building behind its placeholder, across the sidewalk from the street it faces,
    moved along that street clear of the sidewalks of any street crossing it."""
    w, d, h = SHOP_FRONT
    x, z = xz
    street = min(halves, key=lambda s: abs((z if s[0] == "z" else x) - s[1]))
    axis, c = street
    back = halves[street] + FRONT_GAP
    near = (c + back if (z if axis == "z" else x) > c else c - back - d)
    lo, hi = (x if axis == "z" else z) - w / 2, (x if axis == "z" else z) + w / 2
    for (other, oc), half in halves.items():
        if other == axis:
            continue
        band = half + FRONT_GAP
        if lo < oc + band and oc - band < hi:
            shift = (oc - band) - hi if (lo + hi) / 2 < oc else (oc + band) - lo
            lo, hi = lo + shift, hi + shift
    if axis == "z":
        return (lo, near, hi, near + d, h)
    return (near, lo, near + d, hi, h)


def add(scene, edge, block):
    """Adds the Buildings group to the town scene; fails when one would cover anything kept clear."""
    halves = street_halves(scene)
    clear = kept_clear(scene)
    rng = Lcg(SEED)
    objects = scene["objects"]

    fronts = []
    for shop in find(objects, "shops")["children"] + [find(objects, z) for z in FRONTED_ZONES]:
        p = shop["position"]
        x0, z0, x1, z1, h = shop_front((p[0], p[2]), halves)
        fronts.append(building(f"front-{shop['id']}", shop["name"], x0, z0, x1, z1, h))

    sx, sz = SQUARE
    cw, cd, ch = CHURCH
    tw, td, th = TOWER
    mx, mz = sx + block / 2, sz + block / 2
    church = building("church", "Igreja", mx - cw / 2, mz - cd / 2, mx + cw / 2, mz + cd / 2, ch)
    tower = building("church-tower", "Torre", mx - tw / 2, mz - cd / 2 - td, mx + tw / 2, mz - cd / 2, th)
    landmarks = fronts + [church, tower]

    blocks, houses = [], []
    for bx in range(-edge, edge, block):
        for bz in range(-edge, edge, block):
            if (bx, bz) == SQUARE:
                continue
            children = []
            for x0, z0, x1, z1, h in block_rows(bx, bz, bx + block, bz + block, halves, rng):
                rect = (x0, z0, x1, z1)
                if any(overlaps(rect, box, CLEARANCE) for _, box in clear):
                    continue
                if any(overlaps(rect, footprint(b), GAP[0]) for b in landmarks):
                    continue
                children.append(building(f"house{len(houses) + len(children)}", f"Casa{len(houses) + len(children)}",
                                         x0, z0, x1, z1, h))
            houses += children
            blocks.append(obj(f"block{bx}_{bz}", f"Quadra{len(blocks)}", children=children))

    group = obj("buildings", "Buildings", children=[
        obj("square", "Praca", children=[church, tower]), obj("fronts", "Fronts", children=fronts)] + blocks)
    check(group, clear)
    objects.append(group)
    return group


def check(group, clear):
    """Fails the generator when a building covers anything kept clear."""
    for b, _ in walk_world(group):
        if b.get("components"):
            rect = footprint(b)
            for what, box in clear:
                if overlaps(rect, box):
                    raise SystemExit(f"town_buildings.py: building {b['id']} covers {what}")


def draw(canvas, group, map_x0, map_z1):
    """Fills each building's footprint on the map (one pixel a metre, rows growing southwards
    from map_z1, columns eastwards from map_x0)."""
    colour = bytes(COLOUR)
    for b, _ in walk_world(group):
        if not any(c["kind"] == "BoxCollider" for c in b.get("components", [])):
            continue
        x0, z0, x1, z1 = footprint(b)
        lo, hi = max(0, int(round(x0 - map_x0))), min(canvas.w, int(round(x1 - map_x0)))
        for row in range(max(0, int(round(map_z1 - z1))), min(canvas.h, int(round(map_z1 - z0)))):
            if hi > lo:
                canvas.rows[row][lo * 3:hi * 3] = colour * (hi - lo)
