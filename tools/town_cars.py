"""The fifteen cars the showroom sells and the player drives in the town, each with its own build: mass, engine force,
top speed, brakes, grip, steering, engine braking, the body's lean, body size and wheel
placement. make_town.py turns the player's car into a vehicle of the physics kit and gives each
per-car object its build. Worked out here with the kit's own drag and rolling resistance: the
engine force from the car's top speed and the 0-100 km/h time it is meant to have, the brake
force from the distance its class stops in from 100 km/h, and the engine braking from the
distance it coasts to a stop from 50 km/h. Deterministic."""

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
# Each car's class, in the order of CARS: the four cheapest are compacts but for the tall
# utility car, then family cars, sporty ones and the quickest.
CLASS_OF = ["compact", "compact", "compact", "utility"] + ["family"] * 4 + ["sport"] * 3 + ["super"] * 4
# Each class's tyres and brakes, and how its body leans: grip (m/s² the tyres hold), metres it
# stops in from 100 km/h with the pedal down, degrees of roll and of dive or squat a g, and
# metres it coasts to a stop from 50 km/h with the throttle closed. The dearer the class, the
# more grip, the shorter the stop and the stiffer the body; the tall utility car leans most.
CLASSES = {
    "compact": dict(grip=8.8, stop=45.0, roll=4.6, pitch=2.6, coast=140.0),
    "utility": dict(grip=8.4, stop=47.0, roll=5.2, pitch=3.2, coast=130.0),
    "family": dict(grip=9.4, stop=41.5, roll=4.0, pitch=2.2, coast=150.0),
    "sport": dict(grip=10.2, stop=38.5, roll=3.4, pitch=1.7, coast=160.0),
    "super": dict(grip=11.0, stop=35.8, roll=2.9, pitch=1.3, coast=170.0),
}
# The body's shape of each car's model (tools/make_assets.py): the first twelve take the four
# shapes in turn, the three dearest are low coupés.
BODY_STYLES = list(range(12)) + [3, 3, 3]
WHEEL_RADIUS = 0.33
WHEEL_HEIGHT = 0.48        # wheel centres above the origin: at rest (springs half compressed) the origin is on the road
CLEARANCE = 0.2            # the body's box starts this far above the origin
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


def stopping(force, mass, top_kmh, from_kmh, slowing):
    """Metres from from_kmh to a stop under a steady slowing (m/s²) besides the kit's drag and
    rolling resistance."""
    top, v, d, dt = top_kmh / 3.6, from_kmh / 3.6, 0.0, 0.002
    while v > 0.5:
        a = slowing + ROLLING * G + force / mass * (v / top) ** 2
        v, d = v - a * dt, d + v * dt
    return d


def slowing_for(force, mass, top_kmh, from_kmh, metres):
    """The steady slowing (m/s²) that stops the car from from_kmh in the given metres."""
    lo, hi = 0.0, 30.0
    for _ in range(50):
        mid = (lo + hi) / 2
        lo, hi = (mid, hi) if stopping(force, mass, top_kmh, from_kmh, mid) > metres else (lo, mid)
    return hi


def profile(i):
    name, mass, top, t100, length, width, height, wheelbase = CARS[i]
    kind = CLASS_OF[i]
    c, force = CLASSES[kind], engine_force(mass, top, t100)
    # The pedal's slowing, short of the tyres' hold; the kit's step stops a little shorter than
    # the sum says.
    brake = min(slowing_for(force, mass, top, 100, c["stop"] + 0.6), c["grip"] * 0.95)
    return {"kind": "VehicleProfile", "mass": mass, "motorForce": force,
            "brakeForce": round(mass * brake), "topSpeed": top, "grip": c["grip"], "maxSteerAngle": STEER,
            "engineBraking": round(slowing_for(force, mass, top, 50, c["coast"]), 3),
            "rollPerG": c["roll"], "pitchPerG": c["pitch"],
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
        "maxSteerAngle": first["maxSteerAngle"], "engineBraking": first["engineBraking"],
        "rollPerG": first["rollPerG"], "pitchPerG": first["pitchPerG"], "tiltedBody": ["car-body", "car-trim"]})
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
