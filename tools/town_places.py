"""The town's destinations as a player finds them: each place the GPS leads to gets its name
(a NomeLocal, which the GPS's arrival notice reads), and each fixed destination (the job board,
the workshops, the gas depot, the tow office, the shops, the fuel station, home) a marker over
its zone and a sign with its name, seen from the street. The jobs' own places are named too;
their markers show while the job is on them. Looks only: no colliders, nothing on the road.
make_town.py calls add() before the buildings and the looks."""
import make_jobs_scene as jobs
from scene_objects import find, obj

# (destination id, name on its sign, on the map and in the arrival notice, marker colour, whether
# it needs a sign of its own: the shops already have theirs over their fronts).
DESTINATIONS = [
    ("zone-board", "Quadro de Empregos", (0.95, 0.75, 0.1), True),
    ("zone-workshop", "Oficina", (0.1, 0.65, 0.55), True),
    ("zone-moto-workshop", "Oficina de Motos", (0.1, 0.65, 0.55), True),
    ("zone-gas-depot", "Depósito de Gás", (0.5, 0.15, 0.65), True),
    ("zone-tow", "Guincho", (0.95, 0.45, 0.1), True),
    ("zone-home", "Casa", (0.2, 0.5, 0.9), False),
    ("zone-clothing", "Loja de Roupas", (0.85, 0.2, 0.5), False),
    ("zone-appearance", "Aparência", (0.85, 0.2, 0.5), False),
    ("shop-fuel", "Posto", (0.9, 0.15, 0.15), False),
]
# The jobs' places: (group id prefix, name), each place of the group gets the name (freight's
# places take the names the job board gives them).
JOB_PLACES = [("moto-pickup", "Lanchonete"), ("moto-place", "Entrega"), ("ride-place", "Passageiro"),
              ("gas-place", "Cliente do Gás")]
MARKER_HEIGHT = 3.0       # the marker's ring floats this high over its zone, over a car's roof
MARKER_SCALE = 2.0        # the 1 m marker model, scaled: a 6 m ring with its arrow pointing down to the zone
PAD_HEIGHT = 0.06        # the zone's pad on the ground: over the sidewalk and the lawn, under a wheel's notice
SIGN_HEIGHT = 8.0         # the name over the marker, read from down the street
SIGN_SIZE = 8.0         # 2 m tall letters


def name(o, text):
    o.setdefault("components", []).append({"kind": "NomeLocal", "nome": text})


def add(scene):
    objects = scene["objects"]
    for id_, text, colour, signed in DESTINATIONS:
        o = find(objects, id_)
        name(o, text)
        material = f"destination-{id_}"
        scene["materials"][material] = {"shader": "Unlit", "color": list(colour) + [1]}
        o.setdefault("children", []).append(
            obj(f"{id_}-marker", "Marker", [{"kind": "MeshRenderer", "mesh": "marker", "materials": [material, material]}],
                position=[0, MARKER_HEIGHT, 0], scale=[MARKER_SCALE, MARKER_SCALE, MARKER_SCALE]))
        # The zone's ground under the marker, which leaves the driver's view as the car comes
        # under it: a flat pad where to stop, as wide as the zone's trigger. The shops walked
        # into need none: their fronts and doors show where.
        size = next((c["size"] for c in o.get("components", []) if c["kind"] == "BoxCollider"), None)
        walked = any(c.get("nometag") == "Person" for c in o.get("components", []))
        if size and not walked:
            o["children"].append(obj(f"{id_}-pad", "Pad", [{"kind": "MeshRenderer", "mesh": "cube", "materials": [material]}],
                                     position=[0, PAD_HEIGHT / 2, 0], scale=[size[0], PAD_HEIGHT, size[2]]))
        if signed:
            o["children"].append(obj(f"{id_}-name", "Name", [
                {"kind": "Text3D", "text": text, "size": SIGN_SIZE, "color": list(colour) + [1]}], position=[0, SIGN_HEIGHT, 0]))
    for i, text in enumerate(jobs.FREIGHT_FETCH):
        name(find(objects, f"freight-fetch{i}"), text)
    for i, text in enumerate(jobs.FREIGHT_DELIVER):
        name(find(objects, f"freight-deliver{i}"), text)
    name(find(objects, "gas-depot"), "Depósito de Gás")
    for prefix, text in JOB_PLACES:
        i = 0
        while (o := find(objects, f"{prefix}{i}")) is not None:
            name(o, text)
            i += 1


def names():
    """Each fixed destination's name, by id."""
    return {d[0]: d[1] for d in DESTINATIONS}
