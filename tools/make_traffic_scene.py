#!/usr/bin/env python3
"""Writes tests/scenes/traffic.json: a rectangular one-way road loop with waypoints, two
junctions with signals and fine zones, a controller with two spawn points, a hand-placed
traffic car and the player in the middle. Deterministic: the same file every run."""
import pathlib

from scene_objects import write_scene

W, H = 120, 80            # loop corners (0,0) (W,0) (W,H) (0,H), driven anticlockwise seen from above
ROAD = 10                 # road width
SPACING = 20              # waypoint spacing along an edge
OBSTACLE_LAYER = 9        # traffic cars (and whatever else they must stop for); the sensor rays see it
BARRIER_LAYER = 11        # red-light barriers: the sensor rays see them, the player's vehicles go through
IGNORE_RAYCAST = 2
TRAILER_LAYER = 14        # a trailer the player tows: the sensor rays see it, the towing car does not meet it
PLAYER_LAYER = 0          # this scene's player
# Waypoints stand on the road, at the height of a car's own origin, so that a car turning to
# look at one stays level: one a metre up pitched the cars' noses up and their sensor rays
# passed over anything lower than a car (a parked motorbike).
WAYPOINT_HEIGHT = 0
# The sensor rays start this high, below the seat of a motorbike, the bed of a trailer and the
# bumper of a car, and just inside the car's nose: a ray that starts inside its own car does
# not meet it, and a car stopped close behind something never has its sensor inside that
# (a sensor ahead of the bumper went blind inside a motorbike it had stopped for, and drove on).
SENSOR_HEIGHT = 0.5
SENSOR_AHEAD = 1.9

# Edges in driving order: start, end, yaw (degrees about Y; 0 faces +Z, 90 faces +X).
EDGES = [((0, 0), (W, 0), 90), ((W, 0), (W, H), 0), ((W, H), (0, H), 270), ((0, H), (0, 0), 180)]


def road_mesh():
    verts, tris = [], []
    half = ROAD / 2
    for (x0, z0), (x1, z1), _ in EDGES:
        lo_x, hi_x = min(x0, x1) - half, max(x0, x1) + half
        lo_z, hi_z = min(z0, z1) - half, max(z0, z1) + half
        base = len(verts)
        verts += [[lo_x, 0, lo_z], [hi_x, 0, lo_z], [hi_x, 0, hi_z], [lo_x, 0, hi_z]]
        tris += [base, base + 2, base + 1, base, base + 3, base + 2]
    return verts, tris


def waypoints():
    points = []
    for (x0, z0), (x1, z1), _ in EDGES:
        length = abs(x1 - x0) + abs(z1 - z0)
        for d in range(0, length, SPACING):
            t = d / length
            points.append((x0 + (x1 - x0) * t, z0 + (z1 - z0) * t))
    objs = []
    for i, (x, z) in enumerate(points):
        objs.append({"id": f"wp{i}", "name": f"Waypoint{i}", "layer": IGNORE_RAYCAST, "position": [x, WAYPOINT_HEIGHT, z],
                     "components": [{"kind": "BoxCollider", "isTrigger": True, "size": [6, 4, 6]},
                                    {"kind": "AIWaypoint", "nextWaypoint": [f"wp{(i + 1) % len(points)}"]}]})
    return objs, points


def signal(jid, index, barrier_pos, barrier_size):
    sid = f"{jid}s{index}"
    return {"id": sid, "name": f"Signal{index}", "components": [
        {"kind": "TrafficLight", "collider": f"{sid}bar", "green": f"{sid}g", "red": f"{sid}r"}],
        "children": [
            {"id": f"{sid}bar", "name": "Barrier", "layer": BARRIER_LAYER, "position": barrier_pos,
             "components": [{"kind": "BoxCollider", "size": barrier_size}]},
            {"id": f"{sid}g", "name": "Green", "position": [barrier_pos[0], 4, barrier_pos[2]]},
            {"id": f"{sid}r", "name": "Red", "position": [barrier_pos[0], 4.5, barrier_pos[2]]}]}


def junction(jid, name, centre, own_barrier, own_size, cross_barrier, cross_size):
    return {"id": jid, "name": name, "components": [
        {"kind": "TrafficLights", "trafficLights": [f"{jid}s0", f"{jid}s1"], "time": 10, "canPay": False}],
        "children": [signal(jid, 0, own_barrier, own_size), signal(jid, 1, cross_barrier, cross_size),
                     {"id": f"{jid}fine", "name": "Fine", "layer": IGNORE_RAYCAST, "position": [centre[0], 1, centre[1]],
                      "components": [{"kind": "BoxCollider", "isTrigger": True, "size": [ROAD, 4, ROAD]}, {"kind": "Multa"}]}]}


def barrier_physics(player_layers):
    """The scene's physics settings: the barriers never touch the player's vehicles, so a player
    may run a red light (and be fined) instead of meeting an invisible wall."""
    return {"ignoreCollisions": [[BARRIER_LAYER, layer] for layer in sorted(set(player_layers))]}


def seen_by_traffic(trailer):
    """Gives a towed trailer a body of its own (kinematic, carried by the car) and a box over its
    bed and wheels, so that the traffic's sensors see it; without one the traffic drove through it."""
    trailer["layer"] = TRAILER_LAYER
    trailer.setdefault("components", []).extend([
        {"kind": "BoxCollider", "size": [1.8, 0.8, 2.4], "center": [0, 0.55, 0]},
        {"kind": "Rigidbody", "isKinematic": True}])


def trailer_physics(physics, car_layer, blind_layers):
    """The trailer never meets the car that tows it, nor the red-light barriers, nor the zones
    on `blind_layers` (the motorbike's safety net)."""
    pairs = physics.setdefault("ignoreCollisions", [])
    pairs += [[TRAILER_LAYER, layer] for layer in (car_layer, BARRIER_LAYER, *blind_layers)]


def car_template(tid, name, max_velocity):
    wheels = [[-0.9, 0.35, 1.3], [0.9, 0.35, 1.3], [-0.9, 0.35, -1.3], [0.9, 0.35, -1.3]]
    return {"id": tid, "name": name, "tag": "AI", "layer": OBSTACLE_LAYER, "components": [
        {"kind": "BoxCollider", "size": [2, 1.5, 4], "center": [0, 0.75, 0]},
        {"kind": "Rigidbody", "isKinematic": True, "mass": 1000},
        {"kind": "SoundSource", "clip": "motor", "loop": True, "playOnAwake": True},
        {"kind": "AIVehicle", "maxVelocity": max_velocity, "sensorStartPosition": f"{tid}sensor",
         "ObjstacleLayer": (1 << OBSTACLE_LAYER) | (1 << BARRIER_LAYER), "wheels": [f"{tid}w{i}" for i in range(4)], "mask": 1 << OBSTACLE_LAYER},
         # Its engine's revs follow its speed through the gears.
         {"kind": "SomDoCarro", "motor": tid}],
        "children": [{"id": f"{tid}sensor", "name": "Sensor", "position": [0, SENSOR_HEIGHT, SENSOR_AHEAD],
                      "components": [{"kind": "SoundSource", "clip": "horn"}]}] +
                    [{"id": f"{tid}w{i}", "name": f"Wheel{i}", "position": p} for i, p in enumerate(wheels)]}


def main(root=pathlib.Path(__file__).resolve().parent.parent):
    """Writes the scene under root (the checkout unless told)."""
    verts, tris = road_mesh()
    wps, points = waypoints()
    first_after = lambda x, z: next(i for i, p in enumerate(points) if p == (x, z)) + 1
    car0 = car_template("car0", "Car0", 40)
    car0["position"] = [5, 0, 0]
    car0["rotation"] = [0, 90, 0]
    car0["components"][3]["LookAt"] = f"wp{first_after(0, 0)}"
    car0["components"][3]["distanceToDestroy"] = 1000
    spawn = lambda i, x, z, yaw, wp: {
        "id": f"spawn{i}", "name": f"Spawn{i}", "layer": IGNORE_RAYCAST, "position": [x, 0, z], "rotation": [0, yaw, 0],
        "components": [{"kind": "BoxCollider", "isTrigger": True, "size": [6, 4, 8], "center": [0, 1, 0]},
                       {"kind": "AIInstantiate", "nextWaypoint": wp}]}
    scene = {
        "scene": "traffic", "buildIndex": 2,
        "comment": "Written by tools/make_traffic_scene.py; edit that, not this.",
        "physics": barrier_physics([PLAYER_LAYER]),
        "objects": [
            {"id": "road", "name": "Road", "tag": "Pista", "components": [{"kind": "MeshCollider", "vertices": verts, "triangles": tris}]},
            {"id": "player", "name": "Player", "tag": "Player", "position": [W / 2, 0, H / 2],
             "components": [{"kind": "BoxCollider", "size": [2, 1.5, 4], "center": [0, 0.75, 0]}, {"kind": "Rigidbody", "isKinematic": True}]},
            {"id": "waypoints", "name": "Waypoints", "children": wps},
            junction("j1", "Junction1", (60, 0), [52, 1, 0], [0.5, 2, ROAD], [60, 1, -12], [ROAD, 2, 0.5]),
            junction("j2", "Junction2", (W, 40), [W, 1, 32], [ROAD, 2, 0.5], [W + 12, 1, 40], [0.5, 2, ROAD]),
            {"id": "controller", "name": "Traffic", "components": [
                {"kind": "AIController", "vehiclesToInstantiate": ["tableSlow", "tableFast"], "minDistanceToInstantiate": 20,
                 "distanceToDestroy": 150, "timeToIntantiate": 5, "timeToCheck": 2, "canInstantiate": True, "maxVehicles": 6}],
             "children": [
                 {"id": "tableSlow", "name": "Slow", "components": [{"kind": "Vehicles", "vehiclePrefab": "carSlow", "chanceInstantiate": 1}]},
                 {"id": "tableFast", "name": "Fast", "components": [{"kind": "Vehicles", "vehiclePrefab": "carFast", "chanceInstantiate": 2}]},
                 spawn(0, 0, 40, 180, f"wp{first_after(0, 40)}"),
                 spawn(1, W, 60, 0, f"wp{first_after(W, 60)}")]},
            car0,
            {"id": "area", "name": "Area", "layer": IGNORE_RAYCAST, "position": [W / 2, 1, 140],
             "components": [{"kind": "BoxCollider", "isTrigger": True, "size": [20, 4, 20]}, {"kind": "AIOtimization", "objects": ["decor"]}]},
            {"id": "decor", "name": "Decor", "active": False, "position": [W / 2, 0, 150]},
        ],
        "templates": [car_template("carSlow", "CarSlow", 40), car_template("carFast", "CarFast", 50)],
    }
    write_scene(scene, root / "tests" / "scenes" / "traffic.json")


if __name__ == "__main__":
    main()
