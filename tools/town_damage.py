"""The knocks the player's vehicles take: the car's dents, shown as marks on the car's body
(scuffed bumpers, dented doors, scratched panels, in the order a growing count of knocks shows
them), kept and repaired by the car's Amassados, and the shake the motorbike and the gas truck
give their cameras. make_town.py calls add() on the dressed scene; deterministic."""
from scene_objects import find, obj

BODY_LAYER = 14            # drawn like the car's body: every view but the cockpit's
MATERIALS = {
    # A dent's shadow, the primer where the paint is scraped off, and bare metal in the scratches.
    "dent": {"shader": "Standard", "color": [0.1, 0.1, 0.11, 1], "floats": {"_Metallic": 0.1}},
    "primer": {"shader": "Standard", "color": [0.58, 0.58, 0.55, 1]},
    "scratch": {"shader": "Standard", "color": [0.9, 0.9, 0.92, 1], "floats": {"_Metallic": 0.7}},
}
# The marks in the order knocks show them: (kind, face, along, up, width, height) with the face
# R(ight), L(eft), F(ront) or B(ack); along the face from its middle, in metres towards +z on the
# sides, and on the front and back as a share (-1 to 1) of the way out to the corner.
MARKS = [
    ("scrape", "B", 1, 0.5, 0.5, 0.22), ("dent", "F", -1, 0.45, 0.45, 0.2), ("scrape", "R", 0.2, 0.6, 1.0, 0.14),
    ("dent", "L", -0.2, 0.55, 0.6, 0.28), ("dent", "B", -1, 0.48, 0.42, 0.2), ("scrape", "F", 1, 0.42, 0.4, 0.18),
    ("scrape", "L", 0.35, 0.68, 0.8, 0.12), ("dent", "R", -0.35, 0.5, 0.5, 0.25), ("scrape", "B", 0, 0.62, 0.6, 0.12),
    ("scrape", "R", 0, 0.36, 1.1, 0.08),
]


def pieces(kind, w, h):
    """A mark's pieces on its face: (material, along, up, width, height, turn in degrees)."""
    if kind == "scrape":
        return [("primer", 0, 0, w, h, 4), ("primer", 0.2 * w, -0.15 * h, 0.7 * w, 0.8 * h, -5)] + [
            ("scratch", 0.05 * w, dv * h, 1.1 * w, 0.014, 6) for dv in (-0.3, 0, 0.3)]
    return [("dent", 0, 0, w, h, 0), ("scratch", 0, 0.5 * h, 0.9 * w, 0.016, 2), ("dent", 0.05 * w, 0, 0.8 * w, 0.025, -8)]


def marks(prefix, length, width):
    """The marks of one car's body, on its faces (tools/make_assets.py's car: the sides stand at
    half the width between the arches, from the sill at 0.24 m up to the belt, above 0.85 m;
    the front and back at half the length, their corners rounded)."""
    hl, hw = length / 2, width / 2
    skin = 0.012  # proud of the paint, each piece a little prouder than the one under it
    out = []
    for k, (kind, face, along, up, w, h) in enumerate(MARKS):
        if face in "FB":
            along *= hw - 0.3 - w / 2
        kids = []
        for n, (mat, du, dv, pw, ph, turn) in enumerate(pieces(kind, w, h)):
            out_by = skin + 0.004 * n
            if face in "FB":
                z = (hl + out_by) * (1 if face == "F" else -1)
                pos, scale, rot = (along + du, up + dv, z), (pw, ph, 0.01), (0, 0, turn)
            else:
                x = (hw + out_by) * (1 if face == "R" else -1)
                pos, scale, rot = (x, up + dv, along + du), (0.01, ph, pw), (turn, 0, 0)
            kids.append(obj(f"{prefix}-mark{k}-{n}", f"Piece{n}", [{"kind": "MeshRenderer", "mesh": "cube", "materials": [mat]}],
                            layer=BODY_LAYER, position=list(pos), scale=list(scale), rotation=list(rot)))
        out.append(obj(f"{prefix}-mark{k}", f"Mark{k}", active=False, layer=BODY_LAYER, children=kids))
    return obj(f"{prefix}-damage", "Damage", layer=BODY_LAYER, children=out)


def add(scene, cars_module):
    objects = scene["objects"]
    player = find(objects, "player")
    # One set of marks on the body, placed for the first car and stretched by the car's
    # Amassados to the body of whichever car is in use.
    _, _, _, _, length, width, _, _ = cars_module.CARS[0]
    body = find(player["children"], "car-body")
    body.setdefault("children", []).append(marks("car", length, width))
    size = next(c for c in player["components"] if c["kind"] == "BoxCollider")["size"]
    player["components"].append({"kind": "Amassados", "pecas": "player", "marcas": ["car-damage"], "medida": size,
                                 "reparar": "repair", "semDinheiro": "repair-nomoney"})
    # The motorbike and the gas truck shake their cameras on a knock; they keep no dents.
    find(objects, "moto")["components"].append({"kind": "Amassados"})
    find(objects, "gas-truck")["components"].append({"kind": "Amassados"})
    scene["materials"].update(MATERIALS)
