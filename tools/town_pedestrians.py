"""The town's people on foot: figures in the town's clothes (tools/town_looks.py's standing
figure, its arms and legs swung by its walk) going round the blocks by the square on the
pavements, and across the avenue at its signalled junctions on the people's green (the avenue
traffic's red). Their bodies are on a layer nothing collides with (they walk through the
player's vehicles as they do through each other) but the traffic's sensor rays see, so a
traffic car stops short of a person still crossing. make_town.py calls add() on the dressed
scene, before the cameras are rigged; deterministic."""
import town_looks
from scene_objects import find, obj

PEDESTRIAN_LAYER = 18      # seen by the traffic's sensors, met by nothing
AVENUE_HALF = 7            # the avenue's half width (make_town.AVENUE / 2)
STREET_HALF = 5
PAVEMENT_TOP = 0.15        # the raised pavement's top (tools/make_assets.py's road), 3 m wide
LINE = 2.4                 # the walking line: this far from the road's edge, past the lamps and the trees
KERB = 1.0                 # where the walk steps down off the pavement, before a road
EDGE = 0.1                 # where it waits to cross: just inside the road's edge
JUNCTIONS = (-100, 0, 100)  # the signalled junctions' streets along the avenue, junction j0, j1, j2
INNER = STREET_HALF + LINE
# The rounds: (west x, east x, south z, north z) of a rectangle on the walking lines. The first
# two cross the avenue on both sides, just west of a signalled junction (between the avenue's
# stop line and the junction, where no car waits); the third goes round the block by the start.
ROUNDS = [
    (-100 - INNER, 0 - INNER, -(100 - INNER), 100 - INNER),
    (0 - INNER, 100 - INNER, -(100 - INNER), 100 - INNER),
    (-200 + INNER, -100 - INNER, AVENUE_HALF + LINE, 100 - INNER),
]
PEOPLE_PER_ROUND = (6, 6, 4)
WALK = (1.2, 1.35, 1.5)    # m/s, by person in turn
CROSS_PACE = 2.0           # m/s on a crossing: the avenue in 7 s, over before the cars' green
CROSS_WINDOW = 2.0         # seconds into the cars' red a person may still set off


def over(a, b, centre, half):
    """The points that take a walk from a to b (one coordinate) down off the pavement, across a
    road of the half width round centre, and up again; none when it does not cross it."""
    if not min(a, b) < centre < max(a, b):
        return []
    s = 1 if b > a else -1
    return [(centre - s * (half + KERB), PAVEMENT_TOP), (centre - s * (half - EDGE), 0.0),
            (centre + s * (half - EDGE), 0.0), (centre + s * (half + KERB), PAVEMENT_TOP)]


def corners(west, east, south, north):
    """The round's points anticlockwise seen from above, each (x, y, z, corner), with the steps
    off the pavement and back wherever a side crosses a road: the avenue, or a street of the grid
    between the round's corners."""
    pts = []
    for (x0, z0), (x1, z1) in (((west, north), (west, south)), ((west, south), (east, south)),
                               ((east, south), (east, north)), ((east, north), (west, north))):
        pts.append((x0, PAVEMENT_TOP, z0, True))
        if x0 == x1:
            pts += [(x0, y, z, False) for z, y in over(z0, z1, 0, AVENUE_HALF)]
        else:
            for street in range(-200, 201, 100):
                pts += [(x, y, z0, False) for x, y in over(x0, x1, street, STREET_HALF)]
    return pts


def junction_of(x):
    """The signal of the avenue's traffic at the junction the crossing at x lies just west of."""
    k = min(range(len(JUNCTIONS)), key=lambda j: abs(JUNCTIONS[j] - x))
    return f"j{k}s0"


def rotate(points, k):
    """The round started from its corner k (of four), so people set off all round it."""
    at = [i for i, p in enumerate(points) if p[3]]
    first = at[k % len(at)]
    return points[first:] + points[:first]


def route(points, corner, start, reverse):
    """The person's points: the round (the other way round when `reverse`) from its corner
    `corner`, set off `start` of the way along the first stretch; the crossings of the avenue
    among its stretches and the signals they wait for."""
    pts = rotate(list(reversed(points)) if reverse else list(points), corner)
    (x0, y0, z0, _), (x1, _, z1, _) = pts[0], pts[1]
    pts.insert(1, (x0 + (x1 - x0) * start, y0, z0 + (z1 - z0) * start, False))
    pts = pts[1:] + pts[:1]
    crossings, signals = [], []
    for i in range(len(pts)):
        (ax, _, az, _), (bx, _, bz, _) = pts[i], pts[(i + 1) % len(pts)]
        if ax == bx and az * bz < 0 and max(abs(az), abs(bz)) < AVENUE_HALF:
            crossings.append(i)
            signals.append(junction_of(ax))
    return [[round(x, 3), y, round(z, 3)] for x, y, z, _ in pts], crossings, signals


def person(i, points, crossings, signals, pace):
    prefix = f"pedestrian{i}"
    shirt, trousers = f"passenger-{(i * 5) % len(town_looks.CLOTHES)}", f"trousers-{i % 3}"
    figure = town_looks.standing(prefix, shirt, trousers)
    walk = {"kind": "Passada", "bracoEsquerdo": f"{prefix}-arm-L", "bracoDireito": f"{prefix}-arm-R",
            "pernaEsquerda": f"{prefix}-leg-L", "pernaDireita": f"{prefix}-leg-R"}
    walker = {"kind": "Pedestre", "pontos": points, "velocidade": pace, "velocidadeTravessia": CROSS_PACE,
              "janela": CROSS_WINDOW}
    if crossings:
        walker.update(travessias=crossings, sinais=signals)
    return obj(prefix, f"Pedestrian{i}", [
        # From above a car's wheel centres to the head: what the sensors see, and no ground for
        # a wheel's ray.
        {"kind": "BoxCollider", "size": [0.5, 1.45, 0.35], "center": [0, 1.075, 0]},
        {"kind": "Rigidbody", "isKinematic": True, "useGravity": False, "mass": 70},
        walker, walk], tag="Pedestre", layer=PEDESTRIAN_LAYER, position=points[0], children=[figure])


def add(scene):
    people = []
    for bounds, count in zip(ROUNDS, PEOPLE_PER_ROUND):
        points = corners(*bounds)
        for k in range(count):
            i = len(people)
            pts, crossings, signals = route(points, k, 0.3 + 0.1 * (k % 4), reverse=k % 2 == 1)
            people.append(person(i, pts, crossings, signals, WALK[i % len(WALK)]))
    scene["objects"].append(obj("pedestrians", "Pedestrians", children=people))
    pairs = scene["physics"].setdefault("ignoreCollisions", [])
    pairs += [[PEDESTRIAN_LAYER, layer] for layer in range(32)]
    for j in range(len(JUNCTIONS)):
        assert find(scene["objects"], f"j{j}s0") is not None

