"""The town, scenes/cidade.json, and docs/town.png, its map seen from above: a street grid
crossed by the main avenue, a highway out of town to the east, a traffic loop with signalled
junctions, the jobs and their places, the workshop, the tow menus and the shops. `build()`
makes the scene and `draw_map()` its map; tools/make_scenes.py, which writes every default
scene, adds the changes between the scenes (the way back to the showroom, the screen layout)
and writes both. Deterministic: the same files every run."""
import copy
import pathlib
import struct
import sys
import zlib

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import make_jobs_scene as jobs  # noqa: E402
import make_showroom_scene as showroom_scene  # noqa: E402
import make_traffic_scene as traffic  # noqa: E402
import make_workshop_scene as workshop  # noqa: E402
import town_buildings  # noqa: E402
import town_camera  # noqa: E402
import town_cars  # noqa: E402
import town_damage  # noqa: E402
import town_gps  # noqa: E402
import town_looks  # noqa: E402
import town_pedestrians  # noqa: E402
import town_people as people  # noqa: E402
import town_places  # noqa: E402
from scene_objects import button, by_id, by_kind  # noqa: E402

BLOCK = 100                # street spacing
HALF_GRID = 2              # streets at -200, -100, 0, 100, 200 both ways
EDGE = BLOCK * HALF_GRID
STREET = 10                # street width
AVENUE = 14                # the main avenue (z = 0) and the highway
HIGHWAY_END = 1000         # the highway runs east from the grid's edge to here
SIDEWALK = 4               # places stand this far beside the road's edge
SPACING = 20               # traffic waypoint spacing
FRONTAGE = (25, 45, 65)    # where along a block places stand; 85 is kept for landmarks
LANDMARK = 85
MAX_VEHICLES = 10
SHOWROOM_CARS = 15         # every car the showroom sells, each with a start button once owned

# Landmarks: sidewalk points beside a street, at the landmark offset of a block.
PLAYER_START = (-170, 3)
JOB_BOARD = (-BLOCK + LANDMARK, AVENUE / 2 + SIDEWALK)
WORKSHOP = (LANDMARK, -(AVENUE / 2 + SIDEWALK))
MOTO_WORKSHOP = (LANDMARK, -BLOCK - (STREET / 2 + SIDEWALK))
FUEL_STATION = (EDGE + 60, -(AVENUE / 2 + SIDEWALK))
TOW_OFFICE = (-BLOCK + LANDMARK, -BLOCK - (STREET / 2 + SIDEWALK))
CLOTHING = (-2 * BLOCK + LANDMARK, AVENUE / 2 + SIDEWALK)
APPEARANCE = (-2 * BLOCK + LANDMARK, -(AVENUE / 2 + SIDEWALK))
HOME = (-2 * BLOCK + LANDMARK - 20, BLOCK + STREET / 2 + SIDEWALK)
GAS_DEPOT = (BLOCK + LANDMARK, -EDGE - (STREET / 2 + SIDEWALK))
TOW_MOTO = (TOW_OFFICE[0] + 8, TOW_OFFICE[1])
# The tow yard: five bays side by side inside the block behind the tow office, all within the
# yard's zone, so the holding menu keeps the car in a bay while it is open.
TOW_YARD = (-BLOCK / 2, -BLOCK - 30)
TOW_BAYS = [(TOW_YARD[0] + 5 * (i - 2), TOW_YARD[1]) for i in range(5)]
FREIGHT_FETCH_X = (400, 520, 640, 760, 880)

obj, place = jobs.obj, jobs.place
IGNORE_RAYCAST = traffic.IGNORE_RAYCAST
PLAYER_LAYER = town_cars.PLAYER_CAR_LAYER  # the player's car and the gas truck


def width(street):
    return AVENUE if street == ("z", 0) else STREET


def streets():
    """Every street as (axis, coordinate): ("z", c) runs east-west at z = c."""
    coords = range(-EDGE, EDGE + 1, BLOCK)
    return [("z", c) for c in coords] + [("x", c) for c in coords]


def quad(x0, z0, x1, z1):
    return [[x0, 0, z0], [x1, 0, z0], [x1, 0, z1], [x0, 0, z1]], [0, 2, 1, 0, 3, 2]


def road(id_, name, x0, z0, x1, z1):
    verts, tris = quad(x0, z0, x1, z1)
    return obj(id_, name, [{"kind": "MeshCollider", "vertices": verts, "triangles": tris}], tag="Pista")


def roads():
    out = []
    for axis, c in streets():
        h = width((axis, c)) / 2
        lo, hi = -EDGE - h, EDGE + h
        if axis == "z":
            out.append(road(f"road-z{c}", f"RuaZ{c}", lo, c - h, hi, c + h))
        else:
            out.append(road(f"road-x{c}", f"RuaX{c}", c - h, lo, c + h, hi))
    out.append(road("road-highway", "Rodovia", EDGE, -AVENUE / 2, HIGHWAY_END, AVENUE / 2))
    return obj("roads", "Roads", children=out)


def frontage():
    """Sidewalk spots along every block of every street, each facing the street."""
    spots = []
    for axis, c in streets():
        off = width((axis, c)) / 2 + SIDEWALK
        for block in range(-EDGE, EDGE, BLOCK):
            for d in FRONTAGE:
                a = block + d
                if axis == "z":
                    spots += [(a, c + off, 180), (a, c - off, 0)]
                else:
                    spots += [(c + off, a, 270), (c - off, a, 90)]
    return spots


# The streets' names, for the places the jobs send the player to ("Rua das Flores, 146").
STREET_NAMES = {
    ("z", -200): "Rua das Palmeiras", ("z", -100): "Rua São João", ("z", 0): "Avenida Brasil",
    ("z", 100): "Rua das Flores", ("z", 200): "Rua do Comércio", ("x", -200): "Rua da Matriz",
    ("x", -100): "Rua Tiradentes", ("x", 0): "Rua Sete de Setembro", ("x", 100): "Rua dos Ipês",
    ("x", 200): "Rua da Estação",
}


def address(o):
    """A sidewalk place's street and number: metres from the street's west or south end, odd on
    the north or east side."""
    x, z = o["position"][0], o["position"][2]
    for (axis, c), name in STREET_NAMES.items():
        off = width((axis, c)) / 2 + SIDEWALK
        across, along = (z - c, x) if axis == "z" else (x - c, z)
        if abs(abs(across) - off) < 0.01 and -EDGE <= along <= EDGE:
            return f"{name}, {2 * int(round((along + EDGE) / 2)) + (1 if across > 0 else 0)}"
    raise SystemExit(f"make_town.py: {o['id']} stands beside no street")


def shuffled(items, seed=12345):
    """A fixed permutation from a small linear congruential generator, the same on every Python."""
    items, state = list(items), seed
    for i in range(len(items) - 1, 0, -1):
        state = (state * 1103515245 + 12345) % (1 << 31)
        j = state % (i + 1)
        items[i], items[j] = items[j], items[i]
    return items


class Spots:
    def __init__(self):
        self.free = shuffled(frontage())

    def take(self, prefix, name, count):
        taken, self.free = self.free[:count], self.free[count:]
        return [place(f"{prefix}{i}", f"{name}{i}", x, z, h) for i, (x, z, h) in enumerate(taken)]


def loop_points():
    """The traffic loop round the grid's edge, driven anticlockwise seen from above, then the
    avenue branch west to east, which ends at the loop's waypoint where the avenue meets the
    east street (so cars turn at the junction instead of cutting across the block's corner);
    returns the waypoint positions and each one's successors."""
    corners = [(-EDGE, -EDGE), (EDGE, -EDGE), (EDGE, EDGE), (-EDGE, EDGE)]
    ring = []
    for k in range(4):
        (x0, z0), (x1, z1) = corners[k], corners[(k + 1) % 4]
        length = abs(x1 - x0) + abs(z1 - z0)
        for d in range(0, length, SPACING):
            t = d / length
            ring.append((x0 + (x1 - x0) * t, z0 + (z1 - z0) * t))
    avenue = [(x, 0) for x in range(-EDGE + SPACING, EDGE, SPACING)]
    points = ring + avenue
    nxt = {i: [(i + 1) % len(ring)] for i in range(len(ring))}
    west, east = ring.index((-EDGE, 0)), ring.index((EDGE, 0))
    first = len(ring)
    nxt[west].append(first)
    for k in range(len(avenue)):
        nxt[first + k] = [first + k + 1] if k + 1 < len(avenue) else [east]
    return points, nxt, len(ring)


def traffic_network():
    points, nxt, ring_len = loop_points()
    wps = [obj(f"wp{i}", f"Waypoint{i}", [
        {"kind": "BoxCollider", "isTrigger": True, "size": [6, 4, 6]},
        {"kind": "AIWaypoint", "nextWaypoint": [f"wp{j}" for j in nxt[i]]}], layer=IGNORE_RAYCAST, position=[x, traffic.WAYPOINT_HEIGHT, z])
        for i, (x, z) in enumerate(points)]

    def spawn(i, wp_index, yaw):
        x, z = points[wp_index]
        return obj(f"spawn{i}", f"Spawn{i}", [
            {"kind": "BoxCollider", "isTrigger": True, "size": [6, 4, 8], "center": [0, 1, 0]},
            {"kind": "AIInstantiate", "nextWaypoint": f"wp{nxt[wp_index][0]}"}],
            layer=IGNORE_RAYCAST, position=[x, 0, z], rotation=[0, yaw, 0])

    quarter = ring_len // 4
    spawns = [spawn(k, k * quarter + quarter // 2, yaw) for k, yaw in enumerate((90, 0, 270, 180))]
    controller = obj("traffic", "Traffic", [
        {"kind": "AIController", "vehiclesToInstantiate": ["tableSlow", "tableFast"], "minDistanceToInstantiate": 30,
         "distanceToDestroy": 600, "timeToIntantiate": 5, "timeToCheck": 2, "canInstantiate": True,
         "maxVehicles": MAX_VEHICLES}], children=[
        obj("tableSlow", "Slow", [{"kind": "Vehicles", "vehiclePrefab": "carSlow", "chanceInstantiate": 1}]),
        obj("tableFast", "Fast", [{"kind": "Vehicles", "vehiclePrefab": "carFast", "chanceInstantiate": 2}]),
    ] + spawns)
    # Signalled junctions where the avenue crosses the inner streets; eastbound avenue traffic
    # stops at the first barrier, the cross street's at the second.
    junctions = [traffic.junction(f"j{k}", f"Junction{k}", (cx, 0), [cx - AVENUE, 1, 0], [0.5, 2, AVENUE],
                                  [cx, 1, -AVENUE], [STREET, 2, 0.5]) for k, cx in enumerate((-BLOCK, 0, BLOCK))]
    templates = [traffic.car_template("carSlow", "CarSlow", 40), traffic.car_template("carFast", "CarFast", 45)]
    # The sensors see the player's car, its trailer, the walking character and the people on foot
    # as well as traffic (the motorbike among it) and red lights.
    for t in templates:
        by_kind(t["components"], "AIVehicle")["ObjstacleLayer"] |= (
            (1 << PLAYER_LAYER) | (1 << people.PERSON_LAYER) | (1 << traffic.TRAILER_LAYER)
            | (1 << town_pedestrians.PEDESTRIAN_LAYER))
    return [obj("waypoints", "Waypoints", children=wps), obj("junctions", "Junctions", children=junctions),
            controller], templates


# Who a zone opens for, by the tag of what enters it: the car (and the gas truck driven in its
# place), the motorbike, the walking character; ANY_VEHICLE is the car or the motorbike.
CAR, MOTO, ON_FOOT, ANY_VEHICLE = "Player", "Moto", "Person", None


def interaction_zone(id_, name, xz, panel, active=True, size=4, who=CAR):
    """A trigger box that shows its panel while `who` is inside. The panel is the zone's child,
    so it goes with the zone when a job hides or moves it."""
    close = f"{panel['id']}-close"
    panel = copy.deepcopy(panel)
    panel["active"] = False
    panel.setdefault("children", []).append(button(close, "Close", "Fechar"))
    opener = ({"kind": "chamarcanvassemtag", "Canvas1": panel["id"], "desativaracanvas": close} if who is ANY_VEHICLE
              else {"kind": "chamarcanvas", "Canvas1": panel["id"], "nometag": who, "desativaracanvas": close})
    return obj(id_, name, [{"kind": "BoxCollider", "isTrigger": True, "size": [size, 4, size]}, opener],
               children=[panel], active=active, position=[xz[0], 0, xz[1]])


def motorbike_zone(id_, name, xz, panel):
    """A trigger box that shows its panel only while the motorbike is inside."""
    panel = dict(copy.deepcopy(panel), active=False)
    return obj(id_, name, [{"kind": "BoxCollider", "isTrigger": True, "size": [4, 4, 4]},
                           {"kind": "OffCanvas", "Canvas1": panel["id"]}], children=[panel], position=[xz[0], 0, xz[1]])


def at(o, xz, heading=None):
    o["position"] = [xz[0], 0, xz[1]]
    if heading is not None:
        o["rotation"] = [0, heading, 0]
    return o


def close_when_done(panel):
    """The gas job shows its completion panel and nothing hides it: both its reload button and a
    close button put it away."""
    panel.setdefault("components", []).append({"kind": "ActiveToggle", "target": panel["id"]})
    hide = (panel["id"], "ActiveToggle.toggle")
    reload = panel["children"][0]["components"][0]
    reload["onClick"].append({"target": hide[0], "call": hide[1]})
    panel["children"].append(button(f"{panel['id']}-close", "Close", "Fechar", [hide]))


def give_cameras(trailer_world, truck):
    """The jobs' camera stand-ins become cameras: the workshop's looks at the trailer on sale and
    sits above the car's cameras, which stay on while the player customises; the gas truck's
    rides behind the truck, since the car and its cameras are hidden while the truck is driven."""
    shop_camera = by_id(trailer_world["children"], "workshop-camera")
    shop_camera.update(components=[{"kind": "Camera", "depth": 1}], position=[0, 3, -7], rotation=[20, 0, 0])
    truck_camera = by_id(truck["children"], "gas-truck-camera")
    truck["children"].remove(truck_camera)
    truck_camera.update(components=[{"kind": "Camera", "depth": 0}], position=[0, 3, -8], rotation=[10, 0, 0])
    truck["children"][0].setdefault("children", []).append(truck_camera)


# The workshop's garage entry holds the car still while one of its shops is open.
HOLD_CAR = ("garage-entry", "entraresairoficina.entraroficina")
RELEASE_CAR = ("garage-entry", "entraresairoficina.sairoficina")


def workshop_panels(shop_ui):
    """What the workshop's zone opens: one group of three panels of which one shows at a time,
    the workshop's own (wheels, sound, height and paint) and the wheel and sound shops, each
    opened from it in its place and left back to it. A shop holds the car still while it is
    open; closing the zone (driving off, its close button, a tow) closes the shops and lets the
    car go. The workshop's separate freeze and release buttons are left out: the shops do both."""
    main = copy.deepcopy(by_id(shop_ui["children"], "panel-workshop"))
    main["name"] = "Main"
    main["children"] = [c for c in main["children"] if c["id"] not in ("enter-garage", "leave-garage")]
    for c in main["children"]:
        if c["id"] in ("open-wheels", "open-sound"):
            c["components"][0]["onClick"] = [{"target": HOLD_CAR[0], "call": HOLD_CAR[1]}]
    shops = []
    for shop in ("wheels", "sound"):
        panel = copy.deepcopy(by_id(shop_ui["children"], f"panel-{shop}"))
        leave = by_id(panel["children"], f"{shop}-leave")["components"][0]
        leave.update(label="Voltar", onClick=[{"target": RELEASE_CAR[0], "call": RELEASE_CAR[1]}])
        shops.append(panel)
    return obj("workshop-panels", "Workshop", children=[main] + shops)


def close_inside(zone, panel_id):
    """Moves the close button interaction_zone gave the zone's group into the group's panel."""
    group = zone["children"][0]
    close = next(c for c in group["children"] if c["id"] == f"{group['id']}-close")
    group["children"].remove(close)
    by_id(group["children"], panel_id)["children"].append(close)
    return zone


def showroom_stand_in():
    """The showroom's selection without its showroom: active, so its frame hook shows the home
    panel's pick button of each owned car the way the showroom shows its start buttons. Its
    paging, price and buy fields point at hidden children nobody sees."""
    unseen, price = "showroom-unseen", "showroom-price"
    return obj("showroom", "Showroom", [
        {"kind": "SelectionCar", "BotaoProximo": unseen, "BotaoAnterior": unseen, "Veiculos": [unseen],
         "BotoesComprar": [unseen] * SHOWROOM_CARS, "DinheiroInsuficiente": [unseen] * SHOWROOM_CARS,
         "DesejaComrpar": [], "painelbotoes": [unseen], "ValorCarros": [0] * SHOWROOM_CARS,
         "BotaoComeçar": [f"pick{i}" for i in range(SHOWROOM_CARS)], "QuantidadeVeiculos": 0, "ValorVeiculos": price},
    ], children=[obj(unseen, "Unseen", active=False), obj(price, "Price", [{"kind": "TextLabel", "text": ""}], active=False)])


def rename(tree, mapping):
    """Points every reference (and id) named in mapping at its new name."""
    if isinstance(tree, dict):
        return {k: rename(v, mapping) for k, v in tree.items()}
    if isinstance(tree, list):
        return [rename(v, mapping) for v in tree]
    if isinstance(tree, str):
        return mapping.get(tree, tree)
    return tree


def build():
    spots = Spots()
    freight_job, freight_ui = jobs.freight()
    trailer_world, cars, trailer_ui = jobs.trailer()
    moto_job, moto_ui = jobs.moto()
    ride_job, ride_ui = jobs.ride()
    gas_job, gas_ui, truck = jobs.gas()
    player_comps, tow_ui, tow_world = jobs.tows()
    # The fixed tows go to the town's own start, job board and fuel station.
    by_kind(player_comps, "guincho").update({
        "posiinicial": [PLAYER_START[0], 0, PLAYER_START[1]], "rotacaoinicial": [0, 90, 0],
        "posiiniciale": [JOB_BOARD[0], 0, JOB_BOARD[1]], "rotacaoiniciale": [0, 180, 0],
        "posiinicialg": [FUEL_STATION[0], 0, FUEL_STATION[1]], "rotacaoinicialg": [0, 270, 0]})
    # The player's car stands for whichever of the twelve cars is current: each car's own
    # camera, controls and trailer ride on it, and the gas job's truck swap hides the whole car.
    cars["position"] = [0, 0, 0]
    for car in cars["children"]:
        car["position"] = [0, 0, 0]
    gas_job["cenas"] = ["player"] * jobs.CARS
    # The truck is driven in place of the car, so the job's zones see it as the player: a vehicle
    # of the physics kit, taking the driver's input while it is shown (the car is hidden then).
    truck["children"][0].update(tag="Player", layer=PLAYER_LAYER, components=town_cars.truck_components())
    truck["children"][0]["children"] += town_cars.truck_wheels()
    close_when_done(by_id(gas_ui, "ui-gas-done"))
    give_cameras(trailer_world, truck)
    ui_all = freight_ui + trailer_ui + moto_ui + ride_ui + gas_ui + tow_ui

    # The workshop's car is the player's car.
    shop_car = rename(workshop.car(), {"car": "player"})
    shop_ui = rename(workshop.ui(), {"car": "player"})
    garage = rename(workshop.garage(), {"car": "player"})
    by_kind(by_id(garage["children"], "garage-entry")["components"], "entraresairoficina")["painel"] = "workshop-panels"
    # The preview pager sells nothing: no buy button that does nothing.
    by_id(by_id(shop_ui["children"], "panel-selector")["children"], "selector-buy")["active"] = False
    record = next(c for c in shop_car["components"] if c["kind"] == "Pecascarro")
    motorbike = workshop.moto()

    player = obj("player", "Player", player_comps + [record], tag="Player",
                 children=jobs.player_parts() + [cars] + shop_car["children"])
    town_cars.make_drivable(player, cars)
    at(player, PLAYER_START, 90)
    for trailer in [by_id(player["children"], "job-trailer")] + [by_id(c["children"], f"{c['id']}-trailer") for c in cars["children"]]:
        traffic.seen_by_traffic(trailer)

    fetch = [place(f"freight-fetch{i}", f"Fetch{i}", x, (1 if i % 2 else -1) * (AVENUE / 2 + SIDEWALK), 0 if i % 2 else 180)
             for i, x in enumerate(FREIGHT_FETCH_X)]
    places = obj("places", "Places", children=[
        obj("freight-places", "Freight", children=fetch + spots.take("freight-deliver", "Deliver", 5)),
        obj("moto-places", "Moto", children=spots.take("moto-pickup", "PickUp", 2) + spots.take("moto-place", "Place", 50)),
        obj("ride-places", "Ride", children=spots.take("ride-place", "Place", 42)),
        obj("gas-places", "Gas", children=[place("gas-depot", "Depot", GAS_DEPOT[0], GAS_DEPOT[1], 0)]
            + spots.take("gas-place", "Place", 41)),
    ])
    tow_world = obj("tow-places", "Tow", children=[
        obj("tow-local-places", "Local", children=spots.take("tow-local", "Local", 9)),
        obj("tow-free-places", "Free", children=spots.take("tow-free-place", "Free", 5)),
        obj("tow-hold-places", "Hold", children=[place(f"tow-hold-place{i}", f"Hold{i}", x, z, 0)
                                                 for i, (x, z) in enumerate(TOW_BAYS)]),
        place("tow-station", "Station", FUEL_STATION[0], FUEL_STATION[1], 270),
        place("tow-home", "Home", PLAYER_START[0], PLAYER_START[1], 90),
    ])

    # The tow office offers the car's tows; the motorbike's tow opens only when the motorbike
    # rides up, and the holding menu belongs to the yard whose bays it holds the car in.
    tow_menus = [copy.deepcopy(by_id(tow_ui, i)) for i in ("ui-tow", "ui-tow-local", "tow-free")]
    for p in tow_menus:
        p["active"] = True
    tow_office = jobs.panel("ui-tow-office", "TowOffice", tow_menus)
    tow_moto = copy.deepcopy(by_id(tow_ui, "ui-tow-moto"))
    by_kind(tow_moto["components"], "guinchomoto")["player"] = "moto"

    ws_children = shop_ui["children"]
    zone = interaction_zone
    dx = lambda xz, d: (xz[0] + d, xz[1])  # noqa: E731
    def addresses(group, skip=0):
        return [address(o) for o in by_id(places["children"], group)["children"][skip:]]
    moto_names = addresses("moto-places")  # the two pick-ups, then the fifty delivery places
    # The objective line measures from what the player is in or on: on foot, the motorbike's
    # rider, the gas truck, the car.
    goal, goal_ui = jobs.objective(["person", "rider", "gas-truck", "player"], {
        "lugaresbuscarmoto": moto_names[:2], "lugaresentregamoto": moto_names[2:],
        "lugarescorridas": addresses("ride-places"), "lugaresgas": addresses("gas-places", skip=1),
        "deposito": "Depósito de gás"})
    zones = obj("zones", "Zones", children=[
        zone("zone-board", "JobBoard", JOB_BOARD, by_id(freight_ui, "ui-board")),
        zone("zone-freight-pickup", "FreightPickUp", (0, 0), by_id(freight_ui, "ui-freight-pickup"), active=False),
        zone("zone-freight-delivery", "FreightDelivery", (0, 0), by_id(freight_ui, "ui-freight-delivery"), active=False),
        zone("zone-hitch", "Hitch", dx(WORKSHOP, -8), by_id(trailer_ui, "ui-workshop")),
        close_inside(zone("zone-workshop", "Workshop", WORKSHOP, workshop_panels(shop_ui)), "panel-workshop"),
        zone("zone-selector", "WheelSelector", dx(WORKSHOP, 8), by_id(ws_children, "panel-selector")),
        zone("zone-moto-workshop", "MotoWorkshop", MOTO_WORKSHOP, by_id(ws_children, "panel-moto"), who=MOTO),
        zone("zone-moto-pickup", "MotoPickUp", (0, 0), by_id(moto_ui, "ui-moto-pickup"), active=False, who=MOTO),
        zone("zone-moto-delivery", "MotoDelivery", (0, 0), by_id(moto_ui, "ui-moto-delivery"), active=False, who=MOTO),
        zone("zone-ride-pickup", "RidePickUp", (0, 0), by_id(ride_ui, "ui-ride-pickup"), active=False),
        zone("zone-ride-dropoff", "RideDropOff", (0, 0), by_id(ride_ui, "ui-ride-dropoff"), active=False),
        zone("zone-gas-depot", "GasDepot", GAS_DEPOT, by_id(gas_ui, "ui-gas-depot")),
        zone("zone-gas-delivery", "GasDelivery", (0, 0), by_id(gas_ui, "ui-gas-delivery"), active=False),
        zone("zone-tow", "TowOffice", TOW_OFFICE, tow_office),
        motorbike_zone("zone-tow-moto", "TowMoto", TOW_MOTO, tow_moto),
        zone("zone-tow-yard", "TowYard", TOW_YARD, by_id(tow_ui, "ui-tow-hold"), size=28),
        zone("zone-home", "Home", HOME, jobs.panel("ui-pick", "PickCar", [
            button(f"pick{i}", f"Car{i}", showroom_scene.NAMES[i], [("showroom", f"SelectionCar.selecao{i}")], active=False)
            for i in range(SHOWROOM_CARS)]), who=ANY_VEHICLE),
    ])
    zoned = {"ui-board", "ui-freight-pickup", "ui-freight-delivery", "ui-workshop", "ui-moto-pickup",
             "ui-moto-delivery", "ui-ride-pickup", "ui-ride-dropoff", "ui-gas-depot", "ui-gas-delivery"}
    tow_ids = {p["id"] for p in tow_ui}
    ui_panels = [p for p in ui_all if p["id"] not in zoned | tow_ids]
    ws_panels = [p for p in ws_children
                 if p["id"] not in {"money", "panel-workshop", "panel-wheels", "panel-sound", "panel-selector", "panel-moto"}]

    shops = obj("shops", "Shops", children=[
        at(obj("shop-fuel", "Posto"), FUEL_STATION, 270),
        at(obj("shop-clothing", "LojaDeRoupas"), CLOTHING, 180),
        at(obj("shop-appearance", "Aparencia"), APPEARANCE, 0),
        at(obj("shop-home", "Casa"), HOME, 180),
    ])
    at(trailer_world, dx(WORKSHOP, -8))
    garage = at(garage, WORKSHOP)
    preview = at(workshop.preview(), dx(WORKSHOP, 4))
    truck["children"][0]["position"] = [GAS_DEPOT[0], 0, GAS_DEPOT[1] - 6]
    traffic_objects, templates = traffic_network()

    showroom = showroom_stand_in()
    phone = jobs.phone_buttons()
    adverts = obj("advert-buttons", "Adverts", children=[
        button("advert-interstitial", "Interstitial", "Anúncio", [("ui", "ControlAd.InterCaller")]),
        button("advert-rewarded", "Rewarded", "Ganhe 300", [("ui", "ControlAd.PremioCaller")], arg=1.0),
    ])
    ui = obj("ui", "UI", [{"kind": "ControlAd"}], children=[
        obj("money", "Money", [
            {"kind": "TextLabel", "text": "0"},
            {"kind": "Dinheiro", "MoneyUI": "money", "cordodinheiro": [1, 1, 1, 1], "cordinheironegativo": [1, 0, 0, 1]},
        ]),
        phone, adverts,
    ] + goal_ui + ws_panels + ui_panels)

    scene = {
        "scene": "cidade",
        "buildIndex": 2,
        "comment": "Written by tools/make_town.py; edit that, not this.",
        # Every vehicle the player moves (and the walking character) goes through red-light barriers.
        "physics": traffic.barrier_physics([PLAYER_LAYER, people.MOTO_LAYER, people.PERSON_LAYER]),
        "materials": {
            "paint": {"shader": "Standard", "color": [0.8, 0.1, 0.1, 1], "floats": {"_Metallic": 0.2}},
            "trim": {"shader": "Standard", "color": [0.7, 0.7, 0.7, 1], "floats": {"_Metallic": 0.5}},
            "rims": {"shader": "Standard", "color": [0.3, 0.3, 0.3, 1]},
            "speakers": {"shader": "Standard", "mainTexture": workshop.TEXTURES[0]},
        },
        "objects": [
            obj("data", "GameData", [{"kind": "DataGame"}], tag="DATA"),
            obj("ads", "AdManager", [{"kind": "AdManager", "useBanner": True, "disableAds": False}]),
            roads(),
            player,
            motorbike,
            at(obj("person", "Person", tag="Person", active=False), PLAYER_START),
            *traffic_objects,
            obj("jobs", "Jobs", children=[
                obj("jobs-freight", "Freight", [freight_job]),
                obj("jobs-moto", "Moto", [moto_job]),
                obj("jobs-ride", "RideHailing", [ride_job]),
                obj("jobs-gas", "Gas", [gas_job]),
                goal,
            ]),
            places,
            obj("markers", "Markers", children=[
                obj("marker-freight-fetch", "FreightFetch", active=False),
                obj("marker-freight-deliver", "FreightDeliver", active=False),
                obj("marker-moto", "Moto", active=False), obj("marker-ride", "Ride", active=False),
                obj("marker-gas", "Gas", active=False),
            ]),
            zones,
            obj("people", "People", children=[obj(f"waiting{i}", f"Waiting{i}", active=False) for i in range(6)]),
            trailer_world, garage, preview, truck, tow_world, shops, showroom, ui,
        ],
        "templates": templates,
    }
    people.furnish(scene, PLAYER_START, CLOTHING, APPEARANCE, interaction_zone, ((MAP_X[0], MAP_Z[0]), (MAP_X[1], MAP_Z[1])))
    traffic.trailer_physics(scene["physics"], PLAYER_LAYER, [people.NET_LAYERS[1]])
    town_places.add(scene)
    town_gps.wire(scene, EDGE, BLOCK, HIGHWAY_END)
    town_buildings.add(scene, EDGE, BLOCK)
    town_looks.dress(scene, EDGE, BLOCK, town_cars)
    town_damage.add(scene, town_cars)
    town_pedestrians.add(scene)
    town_camera.rig(scene)
    check_unique_ids(scene)
    return scene


def check_unique_ids(scene):
    seen = set()

    def walk(o):
        if o["id"] in seen:
            raise SystemExit(f"make_town.py: duplicate object id {o['id']}")
        seen.add(o["id"])
        for c in o.get("children", []):
            walk(c)
    for o in scene["objects"] + scene["templates"]:
        walk(o)


# The map: one pixel a metre, north up, east to the right.
MAP_X = (-EDGE - 30, HIGHWAY_END + 10)
MAP_Z = (-EDGE - 30, EDGE + 30)
COLOURS = {
    "ground": (196, 214, 160), "street": (150, 150, 150), "avenue": (90, 90, 95), "junction": (240, 200, 40),
    "freight": (200, 40, 40), "moto": (40, 90, 220), "ride": (230, 120, 20), "gas": (120, 40, 160),
    "tow": (30, 30, 30), "shop": (20, 140, 120), "player": (255, 255, 255), "gps": (175, 195, 230),
}
# Which group of places gets which colour.
PLACE_KINDS = {"freight-places": "freight", "moto-places": "moto", "ride-places": "ride", "gas-places": "gas",
               "tow-local-places": "tow", "tow-free-places": "tow", "tow-hold-places": "tow"}


class Canvas:
    def __init__(self):
        self.w, self.h = MAP_X[1] - MAP_X[0], MAP_Z[1] - MAP_Z[0]
        self.rows = [bytearray(COLOURS["ground"] * self.w) for _ in range(self.h)]

    def rect(self, x0, z0, x1, z1, colour):
        """Fills the world rectangle; z grows northwards, rows grow downwards."""
        c = bytes(COLOURS[colour])
        lo_x, hi_x = max(0, int(round(x0 - MAP_X[0]))), min(self.w, int(round(x1 - MAP_X[0])))
        for z in range(max(0, int(round(MAP_Z[1] - z1))), min(self.h, int(round(MAP_Z[1] - z0)))):
            if hi_x > lo_x:
                self.rows[z][lo_x * 3:hi_x * 3] = c * (hi_x - lo_x)

    def dot(self, x, z, colour, r=3):
        self.rect(x - r, z - r, x + r + 1, z + r + 1, colour)

    def png(self):
        raw = b"".join(b"\0" + bytes(row) for row in self.rows)

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
        header = struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0)
        return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def draw_map(scene):
    canvas = Canvas()
    groups = {o["id"]: o for o in scene["objects"]}
    for r in groups["roads"]["children"]:
        (x0, _, z0), _, (x1, _, z1), _ = r["components"][0]["vertices"]
        canvas.rect(x0, z0, x1, z1, "avenue" if r["id"] in ("road-z0", "road-highway") else "street")
    for j in groups["junctions"]["children"]:
        fine = j["children"][2]["position"]
        canvas.rect(fine[0] - 5, fine[2] - 5, fine[0] + 5, fine[2] + 5, "junction")
    town_gps.draw_nodes(canvas, groups["gps"])
    town_buildings.draw(canvas, groups["buildings"], MAP_X[0], MAP_Z[1])

    def places(o):
        kind = PLACE_KINDS.get(o["id"])
        for c in o.get("children", []):
            if kind and "position" in c:
                canvas.dot(c["position"][0], c["position"][2], kind)
            places(c)
    places(groups["places"])
    places(groups["tow-places"])
    for s in groups["shops"]["children"] + [groups["garage"]]:
        canvas.dot(s["position"][0], s["position"][2], "shop", 6)
    for z in groups["zones"]["children"]:
        if z.get("active", True):
            canvas.dot(z["position"][0], z["position"][2], "shop", 4)
    p = groups["player"]["position"]
    canvas.dot(p[0], p[2], "player", 4)
    return canvas.png()
