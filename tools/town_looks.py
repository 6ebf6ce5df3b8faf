"""What the town looks like: a mesh renderer (a model from tools/make_assets.py or a built-in
shape) and materials for everything a player sees: the roads with their markings and
pavements, the ground, every building (houses and flat blocks in varied colours and roofs, the
church and its tower, shop fronts with their names), trees and street lamps along the
pavements (solid: see LAMP_POLE), traffic-light heads whose lamps show the light, the player's car as the picked car's
model with its wheels and trim, the traffic cars, the motorbike, the walking character and
rider wearing their clothes, the gas truck and its cylinders, the trailers and their loads,
and the job markers. make_town.py calls dress() on the finished scene; deterministic."""
from scene_objects import find, obj

# Materials the looks use, by name: colour (and texture) in the scene's own material format.
def _m(colour, texture=None, metallic=None, shader="Standard"):
    m = {"shader": shader, "color": list(colour) + [1] if len(colour) == 3 else list(colour)}
    if texture:
        m["mainTexture"] = texture
    if metallic is not None:
        m["floats"] = {"_Metallic": metallic}
    return m


# Plaster in the pastels of the region's towns: ochre, mint, salmon, sky blue, cream, lilac,
# apricot; clay-tiled roofs in two fired shades, and concrete on the flat blocks.
WALLS = [(1.0, 0.85, 0.45), (0.6, 0.88, 0.72), (1.0, 0.65, 0.58), (0.6, 0.78, 1.0), (1.0, 0.96, 0.82), (0.85, 0.68, 0.92),
         (1.0, 0.72, 0.42)]
ROOFS = [(0.85, 0.42, 0.25), (0.7, 0.32, 0.2), (0.62, 0.6, 0.58)]
# The shop fronts' awnings and sign boards.
FRONTS = [(0.85, 0.2, 0.15), (0.1, 0.45, 0.3), (0.15, 0.35, 0.7), (0.95, 0.65, 0.1), (0.55, 0.2, 0.45)]
MATERIALS = {
    "asphalt": _m((0.9, 0.9, 0.9), "asphalt"), "road-paint": _m((0.95, 0.95, 0.9), "road-paint"),
    "pavement": _m((0.85, 0.85, 0.82), "pavement"), "grass": _m((0.8, 0.95, 0.75), "grass"),
    "glass": _m((0.35, 0.5, 0.6, 0.6), metallic=0.1), "tyre": _m((0.08, 0.08, 0.08)),
    "head-light": _m((1, 0.95, 0.8), shader="Unlit"), "tail-light": _m((0.9, 0.1, 0.08), shader="Unlit"),
    # White: each car's model carries its own factory colour, which this multiplies (the
    # workshop's shine sets its metallic).
    "paint": _m((1, 1, 1), metallic=0.2),
    "traffic-slow": _m((0.2, 0.4, 0.8), metallic=0.3), "traffic-fast": _m((0.95, 0.85, 0.2), metallic=0.3),
    "moto-paint": _m((0.1, 0.3, 0.7), metallic=0.4), "seat": _m((0.1, 0.1, 0.1)), "chrome": _m((0.8, 0.8, 0.85), metallic=0.9),
    "truck-paint": _m((0.95, 0.55, 0.1), metallic=0.2), "truck-bed": _m((0.45, 0.45, 0.48)),
    "gas-steel": _m((0.2, 0.35, 0.75), metallic=0.5), "gas-valve": _m((0.7, 0.6, 0.2), metallic=0.9),
    "trailer": _m((0.85, 0.85, 0.85), metallic=0.2), "wood": _m((0.62, 0.45, 0.25)), "wood-band": _m((0.35, 0.25, 0.12)),
    "windows": _m((0.3, 0.42, 0.55), metallic=0.1), "door": _m((0.35, 0.22, 0.12)), "awning": _m((0.9, 0.4, 0.1)),
    "church-walls": _m((0.96, 0.94, 0.86), "plaster"), "church-windows": _m((0.3, 0.4, 0.8)), "bell": _m((0.7, 0.55, 0.2), metallic=0.9),
    "bark": _m((0.4, 0.27, 0.15)), "leaves": _m((0.2, 0.5, 0.2)), "lamp-pole": _m((0.3, 0.3, 0.32), metallic=0.7),
    "lamp-light": _m((1, 0.95, 0.8)), "signal-head": _m((0.12, 0.12, 0.12)),
    "signal-red": _m((1, 0.1, 0.1), shader="Unlit"), "signal-green": _m((0.1, 0.9, 0.3), shader="Unlit"),
    "skin": _m((0.85, 0.65, 0.5)), "marker-freight": _m((0.8, 0.15, 0.15), shader="Unlit"),
    "marker-moto": _m((0.15, 0.35, 0.85), shader="Unlit"), "marker-ride": _m((0.9, 0.5, 0.1), shader="Unlit"),
    "marker-gas": _m((0.5, 0.15, 0.65), shader="Unlit"), "sign": _m((0.1, 0.1, 0.1)),
    "passenger": _m((0.55, 0.35, 0.6)), "shoe": _m((0.15, 0.1, 0.08)),
}
# The people's clothes: shirts in the town's colours, trousers in denim, khaki and grey.
CLOTHES = [(0.55, 0.35, 0.6), (0.9, 0.85, 0.3), (0.25, 0.6, 0.45), (0.85, 0.4, 0.3), (0.95, 0.95, 0.92), (0.3, 0.45, 0.75)]
MATERIALS.update({f"passenger-{i}": _m(c) for i, c in enumerate(CLOTHES)})
MATERIALS.update({f"trousers-{i}": _m(c) for i, c in enumerate([(0.2, 0.28, 0.45), (0.6, 0.55, 0.4), (0.35, 0.35, 0.38)])})
MATERIALS.update({f"wall-{i}": _m(c, "plaster") for i, c in enumerate(WALLS)})
MATERIALS.update({f"roof-{i}": _m(c, "roof-tiles" if i < 2 else "plaster") for i, c in enumerate(ROOFS)})
MATERIALS.update({f"front-{i}": _m(c) for i, c in enumerate(FRONTS)})
MATERIALS["sign-board"] = _m((0.97, 0.95, 0.88))
# What glows at night: some of the houses' windows (the renderer picks which by where they
# are), all of the church's, and the street lamps' heads.
for name, glow, share in (("windows", 1.1, 0.55), ("church-windows", 1.2, 1), ("lamp-light", 4, 1)):
    MATERIALS[name].setdefault("floats", {}).update({"_NightGlow": glow, "_NightGlowShare": share})

CAR_PARTS = ["paint", "glass", "trim", "head-light", "tail-light"]
WHEEL_PARTS = ["rims", "tyre"]
WHEEL_STYLES = 5
SHOP_NAMES = {"shop-fuel": "Posto", "shop-clothing": "Loja de Roupas", "shop-appearance": "Aparência", "shop-home": "Casa"}


def renderer(mesh, materials):
    return {"kind": "MeshRenderer", "mesh": mesh, "materials": list(materials)}


def look(id_, name, mesh, materials, position=(0, 0, 0), scale=None, rotation=None, active=True):
    extra = {"position": list(position)}
    if scale is not None:
        extra["scale"] = list(scale)
    if rotation is not None:
        extra["rotation"] = list(rotation)
    return obj(id_, name, [renderer(mesh, materials)], active=active, **extra)


def give(o, mesh, materials, **place):
    """Puts the renderer on the object itself (it has none yet) and sets its place and scale."""
    o.setdefault("components", []).append(renderer(mesh, materials))
    o.update({k: list(v) for k, v in place.items()})


def roads(scene):
    for r in find(scene["objects"], "roads")["children"]:
        r["components"].append(renderer(r["id"], ["asphalt", "road-paint", "pavement"]))


def ground(scene):
    g = find(scene["objects"], "ground")
    size = g["components"][0]["size"]
    g.setdefault("children", []).append(look("ground-look", "Look", "plane", ["grass"], (0, 0.5, 0), (size[0], 1, size[2])))


def buildings(scene):
    group = find(scene["objects"], "buildings")
    index = 0

    def dress_building(b, parent_id):
        nonlocal index
        box = next(c for c in b["components"] if c["kind"] == "BoxCollider")
        sx, sy, sz = box["size"]
        cx, cy, cz = box.get("center", [0, 0, 0])
        base = (cx, cy - sy / 2, cz)
        if b["id"] == "church":
            mesh, mats = "church", ["church-walls", "roof-0", "church-windows", "door"]
        elif b["id"] == "church-tower":
            mesh, mats = "church-tower", ["church-walls", "roof-2", "bell"]
        elif parent_id == "fronts":
            front = f"front-{index % len(FRONTS)}"
            mesh, mats = "shop", [f"wall-{index % len(WALLS)}", "roof-2", "windows", "door", front, "sign-board", front]
        else:
            flat = sy > 4.5
            mesh = "building" if flat else "house"
            mats = [f"wall-{(index * 7) % len(WALLS)}", f"roof-{2 if flat else index % 2}", "windows", "door"]
        index += 1
        b.setdefault("children", []).append(look(f"{b['id']}-look", "Look", mesh, mats, base, (sx, sy, sz)))

    def walk(o, parent_id):
        if any(c["kind"] == "BoxCollider" for c in o.get("components", [])):
            dress_building(o, parent_id)
        for c in list(o.get("children", [])):
            if not c["id"].endswith("-look"):
                walk(c, o["id"])
    walk(group, None)
    # Each shop's name over its front, facing the street.
    for shop in find(scene["objects"], "shops")["children"]:
        shop.setdefault("children", []).append(obj(f"{shop['id']}-sign", "Sign", [
            {"kind": "Text3D", "text": SHOP_NAMES[shop["id"]], "size": 1.2}], position=[0, 4.5, 2]))


# Street furniture is solid where a vehicle or a walker meets it: a lamp's pole, a tree's trunk,
# a signal's head (hung over the road above the tallest vehicle, so the traffic passes under it).
# Boxes: rays meet them exactly.
LAMP_POLE = {"kind": "BoxCollider", "size": [0.2, 6, 0.2], "center": [0, 3, 0]}
TREE_TRUNK = {"kind": "BoxCollider", "size": [0.35, 2.4, 0.35], "center": [0, 1.2, 0]}
# No lamp or tree stands this close (metres, seen from above) to a place the player stops at
# or a zone a vehicle drives into, so pulling up at a landmark never meets a pole.
KEEP_CLEAR = 6.0
# The groups whose objects are places the player stops at.
STOPPING_PLACES = ("places", "tow-places", "zones", "shops", "garage")


def stopping_points(scene):
    """Where the player stops, seen from above: every placed object of the stopping groups."""
    points = []

    def walk(o, origin):
        p = o.get("position", [0, 0, 0])
        at = (origin[0] + p[0], origin[1] + p[2])
        if "position" in o:
            points.append(at)
        for c in o.get("children", []):
            walk(c, at)
    for id_ in STOPPING_PLACES:
        o = find(scene["objects"], id_)
        if o is not None:
            walk(o, (0, 0))
    return points


def streetside(scene, edge, block):
    """Street lamps near each corner and trees between them, on the pavements, each with a
    collider on its pole or trunk, and none where the player stops (KEEP_CLEAR)."""
    clear = stopping_points(scene)
    items = []
    count = 0
    for axis, c in [("z", k) for k in range(-edge, edge + 1, block)] + [("x", k) for k in range(-edge, edge + 1, block)]:
        half = 7 if (axis, c) == ("z", 0) else 5
        for b0 in range(-edge, edge, block):
            for side in (-1, 1):
                off = c + side * (half + 1.5)
                for d, kind in ((12, "lamp"), (35, "tree"), (55, "tree"), (88, "lamp")):
                    a = b0 + d
                    pos = [a, 0, off] if axis == "z" else [off, 0, a]
                    i = count  # ids stay those of the full rows, so one skipped keeps the others'
                    count += 1
                    if any((pos[0] - x) ** 2 + (pos[2] - z) ** 2 < KEEP_CLEAR ** 2 for x, z in clear):
                        continue
                    # The lamp's arm reaches over the road.
                    yaw = (0 if side < 0 else 180) if axis == "z" else (90 if side < 0 else 270)
                    if kind == "lamp":
                        o = look(f"lamp{i}", f"Lamp{i}", "street-lamp", ["lamp-pole", "lamp-light"], pos, rotation=[0, yaw, 0])
                        o["components"].append(dict(LAMP_POLE))
                        # Its light, under the head, from dusk to dawn.
                        o["children"] = [obj(f"lamp{i}-light", "Light", [
                            {"kind": "Light", "type": "Point", "color": [1, 0.85, 0.6, 1], "intensity": 1.8, "range": 17,
                             "atNight": True}], position=[0, 5.6, 1.2])]
                    else:
                        o = look(f"tree{i}", f"Tree{i}", "tree", ["bark", "leaves"], pos, rotation=[0, (37 * i) % 360, 0])
                        # On a child: the tree's own object carries the crown only the camera arms meet.
                        o["children"] = [obj(f"tree{i}-trunk", "Trunk", [dict(TREE_TRUNK)])]
                    items.append(o)
    scene["objects"].append(obj("streetside", "Streetside", children=items))


def signals(scene):
    """Each signal's red and green lamps become lit lamps the light switches, in a dark head."""
    for j in find(scene["objects"], "junctions")["children"]:
        for s in j["children"]:
            kids = {c["name"]: c for c in s.get("children", [])}
            if "Red" not in kids:
                continue
            red, green = kids["Red"], kids["Green"]
            give(red, "sphere", ["signal-red"], scale=(0.4, 0.4, 0.4))
            give(green, "sphere", ["signal-green"], scale=(0.4, 0.4, 0.4))
            p = red["position"]
            head = look(f"{s['id']}head", "Head", "cube", ["signal-head"], (p[0], 4.25, p[2]), (0.3, 1.3, 0.3))
            head["components"].append({"kind": "BoxCollider", "size": [1, 1, 1]})  # the cube, scaled with it
            s["children"].append(head)


def player_car(scene, cars_module):
    player = find(scene["objects"], "player")
    body = find(player["children"], "car-body")
    r = next(c for c in body["components"] if c["kind"] == "MeshRenderer")
    r.update(mesh="car-0", materials=CAR_PARTS)
    for i, car in enumerate(find(player["children"], "cars")["children"]):
        profile = next(c for c in car["components"] if c["kind"] == "VehicleProfile")
        profile.update(model=f"car-{i}", body="car-body")
        length = cars_module.CARS[i][4]
        trailer = find(car["children"], f"car{i}-trailer")
        trailer["position"] = [0, 0, -(length / 2 + 2.3)]
        give(trailer, "trailer", ["trailer", "tyre", "trim"])
        for k, load in enumerate(c for c in trailer["children"]):
            give(load, "crate", ["wood", "wood-band"], position=(0, 0.55, 0.7 - 0.7 * k), scale=(1.2, 0.6, 0.6))
    job = find(player["children"], "job-trailer")
    job["position"] = [0, 0, -4.2]
    give(job, "trailer", ["trailer", "tyre", "trim"])
    for k, load in enumerate(job["children"]):
        give(load, "crate", ["wood", "wood-band"], position=(0, 0.55, 0), scale=(1.4, 0.8 + 0.1 * k, 2.0))
    # The workshop's trim strips: a thin rubbing strip along the doors, flush with the narrowest
    # body's sides (the wider bodies carry their own trim in the same material).
    for side, x in (("trim-left", -0.83), ("trim-right", 0.83)):
        t = find(player["children"], side)
        t.update(position=[x, 0.6, 0], scale=[0.02, 0.05, 1.2])
    for w in find(player["children"], "car-wheels")["children"]:
        for i, s in enumerate(w["children"]):
            r = next(c for c in s["components"] if c["kind"] == "MeshRenderer")
            r.update(mesh=f"wheel-{i % WHEEL_STYLES}", materials=WHEEL_PARTS)
            s["scale"] = [0.66, 0.66, 0.66]
    for som in find(player["children"], "car-som")["children"]:
        for spk in som.get("children", []):
            spk.update(position=[0, 0.55, -1.4], scale=[0.9, 0.35, 0.3])


def limb(id_, name, pivot, pieces, rotation=None):
    """An arm or a leg: a joint at pivot (shoulder or hip) that the walk turns, its pieces hanging
    below it, each (mesh, material, centre below the joint, scale)."""
    kids = [look(f"{id_}-{k}", f"Piece{k}", mesh, [mat], centre, scale) for k, (mesh, mat, centre, scale) in enumerate(pieces)]
    extra = {"rotation": list(rotation)} if rotation else {}
    return obj(id_, name, position=list(pivot), children=kids, **extra)


def arm(id_, name, x, y, sleeve, skin="skin", rotation=None):
    return limb(id_, name, (x, y, 0), [("cube", sleeve, (0, -0.13, 0), (0.13, 0.28, 0.14)),
                                       ("cube", skin, (0, -0.42, 0), (0.1, 0.32, 0.1)),
                                       ("sphere", skin, (0, -0.62, 0), (0.11, 0.11, 0.11))], rotation)


def leg(id_, name, x, y, trousers, rotation=None, shoe="shoe"):
    return limb(id_, name, (x, y, 0), [("cube", trousers, (0, -0.22, 0), (0.16, 0.46, 0.18)),
                                       ("cube", "skin", (0, -0.62, 0), (0.12, 0.36, 0.13)),
                                       ("cube", shoe, (0, -0.83, 0.04), (0.13, 0.08, 0.26))], rotation)


def walker(root, prefix, legs, arms, hip=0.9):
    """Arms and legs on a figure, and its walk, which swings them as the figure moves."""
    root["children"] += arms + legs
    if legs and not any(c["kind"] == "Passada" for c in root.get("components", [])):
        root.setdefault("components", []).append({
            "kind": "Passada", "bracoEsquerdo": arms[0]["id"], "bracoDireito": arms[1]["id"],
            "pernaEsquerda": legs[0]["id"], "pernaDireita": legs[1]["id"]})


def people(scene):
    """The walking character and the rider: a torso, hips, a head, arms and legs, wearing the
    store's items and the shop's looks where a person wears them (the shop's shirt over the
    chest and sleeves, its shorts on the thighs); the walker swings its limbs as it walks, the
    rider sits with its hands on the bars."""
    def figure(root, prefix, bags, y, seated):
        kids = {c["id"]: c for c in root["children"]}

        def place(id_, mesh, mats, pos, scale):
            if id_ in kids:
                o = kids[id_]
                comps = [c for c in o.get("components", []) if c["kind"] == "MeshRenderer"]
                if comps:
                    comps[0].update(mesh=mesh, materials=mats)
                else:
                    o.setdefault("components", []).append(renderer(mesh, mats))
                o.update(position=[pos[0], pos[1] + y, pos[2]], scale=list(scale))
        place(f"{prefix}-shirt", "cube", ["outfit-shirt"], (0, 1.2, 0), (0.42, 0.52, 0.24))
        place(f"{prefix}-shorts", "cube", ["outfit-shorts"], (0, 0.88, 0), (0.4, 0.16, 0.24))
        place(f"{prefix}-helmet", "sphere", ["outfit-helmet"], (0, 1.68, 0), (0.32, 0.32, 0.32))
        place(f"{prefix}-cap", "cylinder", ["outfit-cap"], (0, 1.78, 0.02), (0.26, 0.04, 0.28))
        place(f"{prefix}-glasses", "cube", ["sign"], (0, 1.66, 0.12), (0.2, 0.05, 0.03))
        place(f"{prefix}-watch", "cube", ["outfit-watch"], (0.27, 0.95, 0), (0.06, 0.05, 0.06))
        place(f"{bags}-backpack", "cube", ["outfit-backpack"], (0, 1.2, -0.22), (0.36, 0.45, 0.18))
        place(f"{bags}-delivery-backpack", "cube", ["marker-moto"], (0, 1.25, -0.3), (0.45, 0.45, 0.4))
        place(f"{prefix}-look-shirt", "cube", ["look-shirt"], (0, 1.3, 0), (0.44, 0.3, 0.25))
        place(f"{prefix}-look-shorts", "cube", ["look-shorts"], (0, 0.97, 0), (0.43, 0.05, 0.25))
        place(f"{prefix}-hair", "cube", ["bark"], (0, 1.8, -0.02), (0.24, 0.06, 0.24))
        place(f"{prefix}-beard", "cube", ["bark"], (0, 1.53, 0.1), (0.2, 0.08, 0.06))
        place(f"{prefix}-moustache", "cube", ["bark"], (0, 1.58, 0.12), (0.12, 0.03, 0.03))
        place(f"{prefix}-look-glasses", "cube", ["sign"], (0, 1.66, 0.12), (0.2, 0.05, 0.03))
        root["children"].append(look(f"{prefix}-head", "Head", "sphere", ["skin"], (0, 1.65 + y, 0), (0.26, 0.28, 0.26)))
        root["children"].append(look(f"{prefix}-neck", "Neck", "cube", ["skin"], (0, 1.5 + y, 0), (0.1, 0.08, 0.1)))
        legs_at, arms_at = 0.9 + y, 1.42 + y
        sit = (-80, 0, 0) if seated else None
        reach = (-55, 0, 0) if seated else None
        legs = [leg(f"{prefix}-leg-L", "LegLeft", -0.1, legs_at, "look-shorts", sit),
                leg(f"{prefix}-leg-R", "LegRight", 0.1, legs_at, "look-shorts", sit)]
        arms = [arm(f"{prefix}-arm-L", "ArmLeft", -0.27, arms_at, "outfit-shirt", rotation=reach),
                arm(f"{prefix}-arm-R", "ArmRight", 0.27, arms_at, "outfit-shirt", rotation=reach)]
        if seated:
            root["children"] += arms + legs
        else:
            walker(root, prefix, legs, arms)
    figure(find(scene["objects"], "person"), "person", "walker", 0, False)
    figure(find(scene["objects"], "rider"), "rider", "rider", -0.35, True)


def seated(prefix, x, z, shirt, trousers, y=0.0, scale=0.85):
    """A small figure sitting in a car's seat: hips on the seat at y + 0.42, thighs forward,
    shins down, hands forward; shrunk a little so the lowest coupé's roof still covers its head."""
    s = scale
    kids = [look(f"{prefix}-torso", "Torso", "cube", [shirt], (0, 0.7 * s, 0), (0.4 * s, 0.5 * s, 0.22 * s)),
            look(f"{prefix}-head", "Head", "sphere", ["skin"], (0, 1.08 * s, 0), (0.24 * s, 0.26 * s, 0.24 * s)),
            look(f"{prefix}-hair", "Hair", "cube", ["bark"], (0, 1.2 * s, -0.02), (0.22 * s, 0.05 * s, 0.22 * s))]
    for side, sx in (("L", -1), ("R", 1)):
        kids.append(limb(f"{prefix}-leg-{side}", f"Leg{side}", (sx * 0.1 * s, 0.46 * s, 0), [
            ("cube", trousers, (0, -0.2 * s, 0), (0.15 * s, 0.42 * s, 0.17 * s)),
            ("cube", trousers, (0, -0.4 * s, 0.22 * s), (0.13 * s, 0.13 * s, 0.4 * s))], (-80, 0, 0)))
        kids.append(limb(f"{prefix}-arm-{side}", f"Arm{side}", (sx * 0.25 * s, 0.92 * s, 0), [
            ("cube", shirt, (0, -0.2 * s, 0), (0.1 * s, 0.42 * s, 0.1 * s)),
            ("sphere", "skin", (0, -0.44 * s, 0), (0.1 * s, 0.1 * s, 0.1 * s))], (-60, 0, 0)))
    return obj(f"{prefix}-figure", "Figure", position=[x, y, z], children=kids)


def standing(prefix, shirt, trousers):
    """A passenger waiting on the pavement: a standing figure with its arms down."""
    kids = [look(f"{prefix}-torso", "Torso", "cube", [shirt], (0, 1.2, 0), (0.42, 0.55, 0.24)),
            look(f"{prefix}-hips", "Hips", "cube", [trousers], (0, 0.86, 0), (0.4, 0.2, 0.24)),
            look(f"{prefix}-head", "Head", "sphere", ["skin"], (0, 1.65, 0), (0.26, 0.28, 0.26)),
            look(f"{prefix}-hair", "Hair", "cube", ["bark"], (0, 1.79, -0.02), (0.25, 0.06, 0.25)),
            arm(f"{prefix}-arm-L", "ArmL", -0.27, 1.42, shirt, rotation=(0, 0, -6)),
            arm(f"{prefix}-arm-R", "ArmR", 0.27, 1.42, shirt, rotation=(0, 0, 6)),
            leg(f"{prefix}-leg-L", "LegL", -0.1, 0.9, trousers), leg(f"{prefix}-leg-R", "LegR", 0.1, 0.9, trousers)]
    return obj(f"{prefix}-figure", "Figure", children=kids)


def vehicles(scene):
    moto = find(scene["objects"], "moto")
    moto["children"].append(look("moto-body", "Body", "motorbike", ["moto-paint", "seat", "tyre", "chrome"]))
    truck = find(scene["objects"], "gas-truck")
    give(truck, "gas-truck", ["truck-paint", "glass", "truck-bed", "tyre"])
    for i, c in enumerate(c for c in truck["children"] if c["id"].startswith("cylinder")):
        give(c, "gas-cylinder", ["gas-steel", "gas-valve"], position=(-0.6 + 0.6 * (i % 3), 0.7, -0.6 - 0.9 * (i // 3)))
    for t in scene["templates"]:
        paint = "traffic-slow" if t["id"] == "carSlow" else "traffic-fast"
        t["children"].append(look(f"{t['id']}body", "Body", "traffic-car", [paint, "glass", "trim", "head-light", "tail-light"]))
        # One beam for both headlights, lit from dusk to dawn, down a little onto the road.
        t["children"].append(obj(f"{t['id']}headlights", "Headlights", [
            {"kind": "Light", "type": "Spot", "color": [1, 0.95, 0.85, 1], "intensity": 2, "range": 32, "spotAngle": 60,
             "atNight": True}], position=[0, 0.6, 2.2], rotation=[6, 0, 0]))
        for w in t["children"]:
            if w["name"].startswith("Wheel"):
                w.setdefault("components", []).append(renderer("wheel-1", WHEEL_PARTS))
                w["scale"] = [0.7, 0.7, 0.7]
    for mid, mat in (("marker-freight-fetch", "marker-freight"), ("marker-freight-deliver", "marker-freight"),
                     ("marker-moto", "marker-moto"), ("marker-ride", "marker-ride"), ("marker-gas", "marker-gas")):
        give(find(scene["objects"], mid), "marker", [mat, mat])


def extras(scene):
    """The waiting and seated passengers, the workshop's trailer on sale with its loads, and the
    motorbike's parts the motorbike workshop swaps."""
    objects = scene["objects"]
    for i in range(6):
        shirt, trousers = f"passenger-{i % len(CLOTHES)}", f"trousers-{i % 3}"
        find(objects, f"waiting{i}").setdefault("children", []).append(standing(f"waiting{i}", shirt, trousers))
        # In the seat beside the driver's.
        find(objects, f"passenger{i}").setdefault("children", []).append(seated(f"passenger{i}", 0.4, -0.1, shirt, trousers, y=0.1))
    # The driver, at the wheel while the player sits in the car.
    find(objects, "car-driver").setdefault("children", []).append(seated("driver", -0.4, -0.1, "outfit-shirt", "look-shorts", y=0.1))
    give(find(objects, "shop-trailer"), "trailer", ["trailer", "tyre", "trim"])
    for i, kind in enumerate(find(objects, "previews")["children"]):
        give(kind, "crate", ["wood", "wood-band"], position=(0, 0.55, 0), scale=(1.2, 0.4 + 0.2 * i, 1.6))
    moto = find(objects, "moto")
    parts = {"Tail": ("cube", ["moto-paint"], (0, 0.45, -0.75), (0.3, 0.08, 0.4)),
             "Exhaust": ("cylinder", ["chrome"], (0.2, 0.0, -0.45), (0.09, 0.3, 0.09)),
             "Mirrors": ("cube", ["chrome"], (0, 0.78, 0.5), (0.7, 0.04, 0.04)),
             "FrontBar": ("cube", ["chrome"], (0, 0.2, 0.85), (0.5, 0.05, 0.05)),
             "RearBar": ("cube", ["chrome"], (0, 0.3, -0.9), (0.5, 0.05, 0.05))}
    for group, (mesh, mats, pos, scale) in parts.items():
        for k, variant in enumerate(find(moto["children"], f"moto-{group}")["children"]):
            grow = 1 + 0.15 * k  # each variant its own size
            give(variant, mesh, mats, position=pos, scale=(scale[0] * grow, scale[1] * grow, scale[2] * grow))


def dress(scene, edge, block, cars_module):
    roads(scene)
    ground(scene)
    buildings(scene)
    streetside(scene, edge, block)
    signals(scene)
    player_car(scene, cars_module)
    people(scene)
    vehicles(scene)
    extras(scene)
    scene["materials"].update(MATERIALS)
