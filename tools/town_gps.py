"""The town's GPS: the waypoint graph over its streets, the avenue and the highway, the route
drawer and the map (camera, player icon, place labels on layer 8), the triggers that switch
guidance on towards the jobs' places, and the phone's GPS buttons. make_town.py calls wire()."""
from scene_objects import button, find, obj

GRID_SPACING = 25       # waypoints along the grid's streets: a junction and three between
HIGHWAY_SPACING = 40    # along the highway; every freight pick-up lies beside one
MAP_LAYER = 8           # the drawn route: on the map and, over the road, in the driving views
MAP_ONLY_LAYER = 16     # what only the map camera shows: the place labels and the street plan
ROUTE_WIDTH = 3
# Arrival: within this of the place, where a car pulls over beside its zone (the drawn route runs
# on into the zone itself).
ARRIVAL_RADIUS = 8
ARRIVAL_NOTICE_SECONDS = 4
ROUTE_COLOUR = [0.1, 0.5, 1, 1]
MAP_STREET_COLOUR = [0.82, 0.82, 0.78, 1]
MAP_HEIGHT = 170        # the map camera over the player: some 195 m of town across
# The map's labels (a size of 1 is a quarter of a metre): 16 m tall at that height, some 15
# reference pixels of the 180-pixel minimap (10 screen pixels at 854x480), in a colour that
# stands out on the streets and the ground.
MAP_LABEL_SIZE = 64
# A place's label stands back from its street by this much, into the block behind the place, and
# this much along the street (westwards on its north side, eastwards on its south side), so that
# the labels of places facing each other across a street do not overlap, whichever way the map
# turns.
MAP_LABEL_SET_BACK = 14
MAP_LABEL_ALONG = 22
MAP_LABEL_COLOUR = [1, 0.85, 0.2, 1]
# The minimap's streets lie this far under the road surface: the ground hides them from every
# view but the map camera's, which draws only the map layer.
MAP_STREET_DEPTH = -0.6


def graph_nodes(edge, block, highway_end):
    """The waypoints as (x, z) in a fixed order (south to north, then west to east), and each
    one's neighbours as node numbers, east, north, west, south. Every street is two-way."""
    lines = range(-edge, edge + 1, block)
    along = range(-edge, edge + 1, GRID_SPACING)
    spots = {(x, z) for x in lines for z in along} | {(x, z) for z in lines for x in along}
    # The highway's last waypoint stays short of the road's end, on the surface.
    spots |= {(x, 0) for x in range(edge + HIGHWAY_SPACING, highway_end, HIGHWAY_SPACING)}
    order = sorted(spots, key=lambda p: (p[1], p[0]))
    index = {p: i for i, p in enumerate(order)}

    def neighbours(p):
        """The first waypoint along the street in each direction."""
        x, z = p
        out = []
        for dx, dz in ((1, 0), (0, 1), (-1, 0), (0, -1)):
            for k in range(1, HIGHWAY_SPACING + 1):
                q = (x + dx * k, z + dz * k)
                if not on_street(p, q, lines, edge):
                    break
                if q in index:
                    out.append(index[q])
                    break
        return out
    return order, [neighbours(p) for p in order]


def on_street(p, q, lines, edge):
    """Whether the hop from p to q runs along a street (both on one grid line, or the highway)."""
    (x0, z0), (x1, z1) = p, q
    if z0 == z1 == 0:
        return True
    if z0 == z1:
        return z0 in lines and max(x0, x1) <= edge
    return x0 == x1 and x0 in lines


def gps_object(edge, block, highway_end):
    order, links = graph_nodes(edge, block, highway_end)
    ids = [f"gps-p{i}" for i in range(len(order))]
    waypoints = [obj(ids[i], f"P{i}", [{"kind": "PointEdit", "neighbours": [ids[j] for j in links[i]],
                                        "position": [x, 0, z], "weight": 0, "index": i}], position=[x, 0, z])
                 for i, (x, z) in enumerate(order)]
    # What `vilarejo bake` writes from the waypoints; written here too so that the generator's
    # own output is already the baked scene (the town test bakes it again and compares).
    points = [{"origin": 0, "neighbours": links[i], "position": [float(x), 0.0, float(z)], "weight": 0}
              for i, (x, z) in enumerate(order)]
    return obj("gps", "GPS", [
        {"kind": "GPS", "playerReal": "player", "playerIcone": "map-player", "points": points,
         "distanciadestino": ARRIVAL_RADIUS, "rotaAteODestino": True, "avisoChegada": "arrival-notice",
         "tempoAvisoChegada": ARRIVAL_NOTICE_SECONDS},
        {"kind": "RouteDrawer", "materialLinha": "route", "larguraLinha": ROUTE_WIDTH},
        # A pick whose place is hidden (no job under way) leads to the job board instead.
        {"kind": "AtivarGPS", "player": "player", "gps": "gps", "semDestino": "zone-board"},
        {"kind": "efangps", "player": "player", "localposto": "shop-fuel", "locallojaderoupas": "shop-clothing",
         "localoficina": "zone-workshop", "localgps": "marker-gps"},
    ], children=waypoints)


def icon(id_, name, text):
    return obj(id_, name, [{"kind": "Text3D", "text": text, "size": MAP_LABEL_SIZE, "color": MAP_LABEL_COLOUR}],
               layer=MAP_ONLY_LAYER)


# Labels on the map for the places the GPS buttons lead to: (place id, label).
MAP_PLACES = [("zone-board", "Empregos"), ("zone-workshop", "Oficina"), ("zone-moto-workshop", "Motos"),
              ("zone-gas-depot", "Gás"), ("shop-fuel", "Posto"), ("shop-clothing", "Roupas"),
              ("shop-appearance", "Aparência"), ("zone-tow", "Guincho"), ("zone-home", "Casa")]
# The phone's GPS panel: one button per place, straight to it.
GPS_BUTTONS = [("zone-board", "JobBoard", "Empregos"), ("zone-gas-depot", "GasDepot", "Gás"),
               ("zone-moto-workshop", "MotoWorkshop", "Oficina de motos"), ("shop-appearance", "Appearance", "Aparência"),
               ("zone-tow", "TowOffice", "Guincho"), ("zone-home", "Home", "Casa"),
               ("marker-freight-fetch", "FreightFetch", "Buscar carga"),
               ("marker-freight-deliver", "FreightDeliver", "Entregar carga")]


def route_to(target):
    return {"target": "gps", "call": "AtivarGPS.LigarGPS", "arg": target}


def phone_panel():
    marker = [("irposto", "FuelStation", "Posto"), ("iroficina", "Workshop", "Oficina"),
              ("irlojaderoupas", "ClothingStore", "Roupas")]
    buttons = [button(f"gps-{call}", name, label, [{"target": "gps", "call": f"efangps.{call}"}, route_to("marker-gps")])
               for call, name, label in marker]
    buttons += [button(f"gps-to-{target}", name, label, [route_to(target)]) for target, name, label in GPS_BUTTONS]
    buttons.append(button("gps-off", "Off", "Desligar GPS", [{"target": "gps", "call": "GPS.DesligarGPS"}]))
    return obj("gps-panel", "GpsPanel", children=buttons)


def wire(scene, edge, block, highway_end):
    """Adds the GPS, the map and the destination triggers to the town scene."""
    objects = scene["objects"]
    scene["materials"]["route"] = {"shader": "Unlit", "color": ROUTE_COLOUR}
    scene["materials"]["map-street"] = {"shader": "Unlit", "color": MAP_STREET_COLOUR}

    def add_child(parent_id, child):
        find(objects, parent_id).setdefault("children", []).append(child)

    # A job's zone or marker shows when the job moves on to it; the trigger inside starts then
    # and, two seconds later, switches guidance on towards the current job's place (the freight
    # job) or towards the marker, which guidance then follows wherever the job moves it.
    add_child("zone-freight-pickup", obj("gps-freight-fetch", "GpsToFetch", [
        {"kind": "ExemploGPStrabalho", "origem": "player", "destino": [f"freight-fetch{i}" for i in range(5)], "gps": "gps"}]))
    add_child("zone-freight-delivery", obj("gps-freight-deliver", "GpsToDelivery", [
        {"kind": "ExemploGPStrabalho", "origem": "player", "destino": [f"freight-deliver{i}" for i in range(5)], "gps": "gps"}]))
    for marker in ("marker-moto", "marker-ride", "marker-gas"):
        add_child(marker, obj(f"gps-{marker}", "GpsToMarker", [
            {"kind": "ExemploGPS", "origem": "player", "destino": marker, "gps": "gps"}]))

    destination_icons = []
    for marker, text in (("marker-freight-fetch", "Carga"), ("marker-freight-deliver", "Entrega"),
                         ("marker-moto", "Entrega"), ("marker-ride", "Cliente"), ("marker-gas", "Gás")):
        add_child(marker, icon(f"{marker}-icon", "Icon", text))
        destination_icons.append(f"{marker}-icon")
    add_child("markers", obj("marker-gps", "GPS", active=False, children=[icon("marker-gps-icon", "Icon", "Destino")]))
    destination_icons.append("marker-gps-icon")

    place_icons = []
    for place, text in MAP_PLACES:
        p = list(find(objects, place)["position"])
        north = p[2] % 100 < 50
        p[0] += -MAP_LABEL_ALONG if north else MAP_LABEL_ALONG
        p[2] += MAP_LABEL_SET_BACK if north else -MAP_LABEL_SET_BACK
        place_icons.append(icon(f"map-{place}", text, text))
        place_icons[-1]["position"] = p
    # The map camera rides on the player's icon, which the GPS keeps on the vehicle in use (on
    # foot, the walking character): high above it, looking down with its heading up, as the
    # interface draws the minimap, the player's arrow at its centre, pointing up. Below every
    # driving camera's depth, so it never takes the screen; it sees only the map's layers.
    camera = obj("map-camera", "MapCamera", [
        {"kind": "Camera", "depth": -1, "layers": [MAP_LAYER, MAP_ONLY_LAYER], "farClip": 1500}],
        position=[0, MAP_HEIGHT, 0], rotation=[90, 0, 0])
    view = obj("map", "Map", [{"kind": "BillBoardIcones", "icones": [i["id"] for i in place_icons] + destination_icons,
                               "cameraMinimapa": "map-camera"}], children=[
        obj("map-player", "PlayerIcon", layer=MAP_LAYER, children=[camera]),
        obj("map-places", "Places", children=place_icons),
        map_streets(objects),
    ])
    objects.extend([gps_object(edge, block, highway_end), view])
    # The arrival notice at the top of the screen, under the advert banner, as wide as the job's
    # line there (a place's name, translated longer, fits); the GPS shows it.
    find(objects, "ui").setdefault("children", []).append(obj("arrival-notice", "Arrival", [
        {"kind": "TextLabel", "text": "", "color": [1, 0.9, 0.3, 1]},
        {"kind": "RectLayout", "anchor": [0.5, 0, 0.5, 0], "offset": [-380, 60, 380, 100], "large": True, "centred": True,
         "background": [0.07, 0.09, 0.13, 0.88]}], active=False))

    hide_map_from_views(objects)
    phone = find(objects, "phone")
    find(objects, "phone-gps")["components"][0]["onClick"] = [route_to("marker-gps")]
    phone["children"].append(phone_panel())


def hide_map_from_views(objects):
    """Every camera but the map's draws every layer except the map's own labels and street plan:
    the labels turn to face the map camera and would lie across the street, giant, in a driver's
    view."""
    def visit(o):
        for c in o.get("components", []):
            if c["kind"] == "Camera" and o.get("id") != "map-camera" and "layers" not in c:
                c["layers"] = [layer for layer in range(32) if layer != MAP_ONLY_LAYER]
        for child in o.get("children", []):
            visit(child)
    for o in objects:
        visit(o)


def map_streets(objects):
    """The streets as the minimap draws them: a flat pale slab under each road's surface, on the
    map layer, so the route and the icons lie on a readable street plan."""
    slabs = []
    for road in find(objects, "roads")["children"]:
        collider = next(c for c in road["components"] if c["kind"] == "MeshCollider")
        xs = [v[0] for v in collider["vertices"]]
        zs = [v[2] for v in collider["vertices"]]
        slabs.append(obj(f"map-{road['id']}", road["name"], [{"kind": "MeshRenderer", "mesh": "cube", "materials": ["map-street"]}],
                         layer=MAP_ONLY_LAYER, position=[(min(xs) + max(xs)) / 2, MAP_STREET_DEPTH, (min(zs) + max(zs)) / 2],
                         scale=[max(xs) - min(xs), 0.1, max(zs) - min(zs)]))
    return obj("map-streets", "Streets", children=slabs)


def draw_nodes(canvas, gps):
    """The waypoints on the town's map, small and pale so the roads still read first."""
    for p in gps["components"][0]["points"]:
        canvas.dot(p["position"][0], p["position"][2], "gps", 1)
