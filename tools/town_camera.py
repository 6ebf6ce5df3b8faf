"""The town's cameras: the walker's, the car's chase and side views, the motorbike's and the gas
truck's ride on spring arms (CameraRig) that keep them out of the walls; the trees get a crown the
arms see (and nothing else meets); the car's cockpit view gets a cockpit, with the car's own body
out of its sight. make_town.py calls rig() on the finished, dressed scene; deterministic."""
from scene_objects import find, obj

BARRIER_LAYER = 11          # red-light barriers: invisible, so the arms pass through them
CROWN_LAYER = 17            # the trees' crowns: only the camera arms meet them
PEOPLE_LAYER = 18           # the people on foot (town_pedestrians.py): the arms pass through them
BODY_LAYER = 14             # the player's car body: every view draws it but the cockpit's
MAP_ONLY_LAYER = 16         # drawn by the map camera alone (town_gps.py)
NEAR = 0.1                  # the rigged views' near plane: its corners stay inside the arm's sphere

# id: the arm's build (pivot height over the followed object's origin, length, rise in degrees,
# and how far the view leads at speed).
RIGS = {
    "person-camera": {"pivotHeight": 1.6, "distance": 4.5, "pitch": 14, "followRate": 4, "lookAhead": 0.3},
    "car-cam-chase": {"pivotHeight": 1.7, "distance": 6, "pitch": 10, "lookAhead": 0.25,
                      "towHeight": 1.4, "towDistance": 3},
    "car-cam-side": {"pivotHeight": 1.2, "distance": 5, "pitch": 5, "armYaw": 90, "followRate": 12},
    "moto-camera": {"pivotHeight": 1.1, "distance": 4, "pitch": 10, "lookAhead": 0.2},
    "gas-truck-camera": {"pivotHeight": 2.6, "distance": 8, "pitch": 10, "lookAhead": 0.25},
}


def camera_of(o):
    return next(c for c in o["components"] if c["kind"] == "Camera")


def cockpit(camera):
    """Seen from the driver's seat (the camera is the driver's eye, left of the car's middle): the
    dashboard with its wheel, the pillars and the roof's edge round the windscreen, in the trim's
    greys (each car's paint is its model's own colour, which these plain boxes cannot share)."""
    def part(id_, name, material, position, scale, rotation=(0, 0, 0), mesh="cube"):
        return obj(id_, name, [{"kind": "MeshRenderer", "mesh": mesh, "materials": [material]}],
                   position=list(position), scale=list(scale), rotation=list(rotation))
    mid = 0.4   # the car's middle, right of the eye
    camera.setdefault("children", []).extend([
        part("cockpit-dash", "Dashboard", "cockpit-dash", (mid, -0.45, 0.8), (1.7, 0.3, 0.45)),
        part("cockpit-binnacle", "Binnacle", "cockpit-dash", (0, -0.27, 0.72), (0.5, 0.1, 0.25)),
        part("cockpit-wheel", "Wheel", "cockpit-wheel", (0, -0.36, 0.42), (0.38, 0.02, 0.38), (-65, 0, 0), "cylinder"),
        part("cockpit-pillar-L", "PillarLeft", "cockpit-roof", (mid - 0.82, 0.0, 0.72), (0.09, 0.95, 0.09), (-32, 0, 0)),
        part("cockpit-pillar-R", "PillarRight", "cockpit-roof", (mid + 0.82, 0.0, 0.72), (0.09, 0.95, 0.09), (-32, 0, 0)),
        part("cockpit-roof", "RoofEdge", "cockpit-roof", (mid, 0.36, 0.45), (1.75, 0.06, 0.35)),
    ])
    c = camera_of(camera)
    c["layers"] = [layer for layer in range(32) if layer not in (BODY_LAYER, MAP_ONLY_LAYER)]
    c["nearClip"] = 0.05


def crowns(scene):
    """Each tree's crown, a capsule where its leaves are thickest: above a walker's head, so the
    walker's pivot is never inside one."""
    for tree in find(scene["objects"], "streetside")["children"]:
        if tree["id"].startswith("tree"):
            tree["layer"] = CROWN_LAYER
            tree["components"].append({"kind": "CapsuleCollider", "radius": 1.0, "height": 2.6, "center": [0, 3.4, 0]})
    pairs = scene["physics"].setdefault("ignoreCollisions", [])
    pairs += [[CROWN_LAYER, layer] for layer in range(32)]


def trailers(objects):
    """Every car's own trailer (car0-trailer, car1-trailer ...), however many cars there are."""
    out = []

    def walk(o):
        if o["id"].startswith("car") and o["id"].endswith("-trailer") and o["id"][3:-8].isdigit():
            out.append(o["id"])
        for c in o.get("children", []):
            walk(c)
    for o in objects:
        walk(o)
    return sorted(out, key=lambda t: int(t[3:-8]))


def rig(scene):
    objects = scene["objects"]
    towing = trailers(objects) + ["job-trailer"]
    for id_, build in RIGS.items():
        camera = find(objects, id_)
        c = camera_of(camera)
        c["nearClip"] = NEAR
        arm = {"kind": "CameraRig", **build, "radius": 0.3, "ignoreLayers": [BARRIER_LAYER, PEOPLE_LAYER]}
        if id_ == "car-cam-chase":
            arm["towing"] = towing
        camera["components"].append(arm)
    find(objects, "car-body")["layer"] = BODY_LAYER
    cockpit(find(objects, "car-cam-cockpit"))
    crowns(scene)
    scene["materials"].update({
        "cockpit-dash": {"shader": "Standard", "color": [0.1, 0.1, 0.11, 1], "floats": {"_Glossiness": 0.2}},
        "cockpit-wheel": {"shader": "Standard", "color": [0.05, 0.05, 0.05, 1]},
        "cockpit-roof": {"shader": "Standard", "color": [0.32, 0.31, 0.3, 1]},
    })
