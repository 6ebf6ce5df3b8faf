"""The fifteen cars the showroom sells and the player drives in the town, each with its own build: mass, engine force,
top speed, brakes, grip, steering, body size and wheel placement. make_town.py turns the
player's car into a vehicle of the physics kit and gives each per-car object its build; the
engine force is worked out here from the car's top speed and the 0-100 km/h time it is meant
to have, with the kit's own drag and rolling resistance. Deterministic."""

G = 9.81
ROLLING = 0.015            # the kit's rolling resistance coefficient
PLAYER_CAR_LAYER = 8       # the player's car (and the gas truck): the traffic's sensors see it

# name, mass (kg), top speed (km/h), 0-100 km/h (s), length, width, height, wheelbase (m)
CARS = [
    ("Tatu", 950, 125, 14.0, 3.8, 1.65, 1.45, 2.40),
    ("Seriema", 1000, 140, 12.5, 3.9, 1.70, 1.45, 2.45),
    ("Quati", 1050, 135, 13.5, 4.0, 1.70, 1.50, 2.50),
    ("Cateto", 1500, 130, 14.5, 5.0, 1.85, 1.75, 3.00),
    ("Tiziu", 1100, 150, 11.0, 4.1, 1.72, 1.42, 2.55),
    ("Arara", 1200, 160, 10.0, 4.3, 1.75, 1.42, 2.60),
    ("Juriti", 1150, 155, 10.5, 4.2, 1.74, 1.45, 2.58),
    ("Paca", 1300, 165, 9.5, 4.5, 1.80, 1.45, 2.70),
    ("Sabiá", 1350, 175, 8.5, 4.6, 1.82, 1.40, 2.72),
    ("Tucano", 1400, 180, 8.0, 4.7, 1.84, 1.40, 2.80),
    ("Gralha", 1350, 185, 7.5, 4.5, 1.85, 1.32, 2.65),
    ("Onça", 1300, 190, 7.2, 4.4, 1.88, 1.25, 2.60),
    ("Jaburu", 1450, 195, 6.9, 4.6, 1.90, 1.30, 2.70),
    ("Sagui", 1300, 200, 6.6, 4.4, 1.90, 1.20, 2.60),
    ("Irara", 1450, 205, 6.3, 4.7, 1.95, 1.15, 2.75),
]
# The body's shape of each car's model (tools/make_assets.py): the first twelve take the four
# shapes in turn, the three dearest are low coupés.
BODY_STYLES = list(range(12)) + [3, 3, 3]
WHEEL_RADIUS = 0.33
WHEEL_HEIGHT = 0.48        # wheel centres above the origin: at rest (springs half compressed) the origin is on the road
CLEARANCE = 0.2            # the body's box starts this far above the origin
GRIP = 9.0                 # m/s² of sideways hold; braking takes as much
STEER = 32


def zero_to_100(force, mass, top_kmh):
    """Seconds from a standstill to 100 km/h at full throttle under the kit's drag, which takes all
    of the engine's force at the top speed, and rolling resistance."""
    top, v, t, dt = top_kmh / 3.6, 0.0, 0.0, 0.005
    while v < 100 / 3.6:
        a = force / mass * (1 - (v / top) ** 2) - ROLLING * G
        if a <= 0 or t > 120:
            return float("inf")
        v, t = v + a * dt, t + dt
    return t


def engine_force(mass, top_kmh, seconds):
    """The engine force (whole newtons) that reaches 100 km/h in the given seconds."""
    lo, hi = 100.0, 50000.0
    for _ in range(60):
        mid = (lo + hi) / 2
        lo, hi = (mid, hi) if zero_to_100(mid, mass, top_kmh) > seconds else (lo, mid)
    return round(hi)


def profile(i):
    name, mass, top, t100, length, width, height, wheelbase = CARS[i]
    return {"kind": "VehicleProfile", "mass": mass, "motorForce": engine_force(mass, top, t100),
            "brakeForce": round(mass * GRIP * 1.2), "topSpeed": top, "grip": GRIP, "maxSteerAngle": STEER,
            "size": [width, height - CLEARANCE, length], "center": [0, CLEARANCE + (height - CLEARANCE) / 2, 0],
            "wheelbase": wheelbase, "track": round(width - 0.25, 2), "wheelRadius": WHEEL_RADIUS,
            "wheelHeight": WHEEL_HEIGHT}


# The workshop's four wheels by corner: +x is right, +z is forward.
CORNERS = {"RF": (1, 1), "LF": (-1, 1), "RR": (1, -1), "LR": (-1, -1)}


def make_drivable(player, cars):
    """The player's car becomes a vehicle of the kit: a dynamic body on four wheels, driven by the
    keyboard or the scenario's drive command, built as the car shown (car 1 until one is picked)."""
    first = profile(0)
    comps = player["components"]
    rb = next(c for c in comps if c["kind"] == "Rigidbody")
    rb.clear()
    rb.update({"kind": "Rigidbody", "mass": first["mass"]})
    box = next(c for c in comps if c["kind"] == "BoxCollider")
    box.update(size=first["size"], center=first["center"])
    comps.insert(comps.index(box) + 1, {
        "kind": "VehicleController", "keyboardInput": True, "motorForce": first["motorForce"],
        "brakeForce": first["brakeForce"], "topSpeed": first["topSpeed"], "grip": first["grip"],
        "maxSteerAngle": first["maxSteerAngle"]})
    comps.append({"kind": "CarroEmUso", "carros": [c["id"] for c in cars["children"]]})
    # One parts record for the car, keyed by the car picked: each car keeps its own wheels and sound.
    comps.append({"kind": "PecasPorCarro", "pecas": "player", "nomes": [c[0] for c in CARS]})
    player["layer"] = PLAYER_CAR_LAYER
    for i, car in enumerate(cars["children"]):
        car.setdefault("components", []).insert(0, profile(i))
        if i:
            car["active"] = False
    wheels = next(c for c in player["children"] if c["id"] == "car-wheels")
    for w in wheels["children"]:
        across, along = CORNERS[w["name"]]
        w["position"] = [across * first["track"] / 2, WHEEL_HEIGHT, along * first["wheelbase"] / 2]
        w["components"][0]["radius"] = WHEEL_RADIUS


# The gas truck: name, mass, top speed, 0-100 km/h, wheel places (across, height, along).
TRUCK = ("Caminhão de gás", 3500, 110, 16.0)
TRUCK_WHEELS = [(0.95, 0.6, 1.8), (-0.95, 0.6, 1.8), (0.95, 0.6, -1.6), (-0.95, 0.6, -1.6)]


def truck_components():
    _, mass, top, t100 = TRUCK
    return [{"kind": "Rigidbody", "mass": mass},
            {"kind": "BoxCollider", "size": [2.1, 1.7, 5.0], "center": [0, 1.35, 0]},
            {"kind": "VehicleController", "keyboardInput": True, "motorForce": engine_force(mass, top, t100),
             "brakeForce": round(mass * 8 * 1.2), "topSpeed": top, "grip": 8, "maxSteerAngle": 30}]


def truck_wheels():
    return [{"id": f"gas-truck-wheel{i}", "name": f"Wheel{i}", "position": list(p),
             "components": [{"kind": "WheelCollider", "radius": 0.45, "suspensionDistance": 0.3}]}
            for i, p in enumerate(TRUCK_WHEELS)]
