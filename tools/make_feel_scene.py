#!/usr/bin/env python3
"""Writes tests/scenes/feel.json: the fifteen cars of the town, each built exactly as the town
builds it (tools/town_cars.py), side by side in lanes 20 m apart on a flat ground 4 km long,
facing +z. The feel scenarios (tools/make_feel_scenarios.py) drive them one at a time (the keys
drive every car that is shown: a scenario that uses them hides the others). Each car carries a
marker 3 m above its origin, so a scenario can tell a car that stays upright from one that
rolls, and a Body its lean is drawn on. Deterministic: the same file every run."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import town_cars  # noqa: E402
from scene_objects import obj, write_scene  # noqa: E402

LANE = 20
LENGTH = 4000
MARKER_HEIGHT = 3


def car(i):
    p = town_cars.profile(i)
    wheels = [obj(f"car{i}-wheel-{corner}", corner, [{"kind": "WheelCollider", "suspensionDistance": 0.3}],
                  position=[across, town_cars.WHEEL_HEIGHT, along])
              for corner, (across, along) in town_cars.CORNERS.items()]
    return obj(f"car{i}", f"Car{i}", [
        {"kind": "Rigidbody", "mass": p["mass"]},
        {"kind": "BoxCollider", "size": p["size"], "center": p["center"]},
        {"kind": "VehicleController", "keyboardInput": True, "tiltedBody": [f"car{i}-body"]},
    ], children=wheels + [
        obj(f"car{i}-build", "Build", [p]),
        obj(f"car{i}-roof", "Roof", position=[0, MARKER_HEIGHT, 0]),
        obj(f"car{i}-body", "Body"),
    ], layer=town_cars.PLAYER_CAR_LAYER, position=[LANE * i, 0, 0])


def build():
    return {
        "scene": "feel",
        "buildIndex": 2,
        "comment": "Written by tools/make_feel_scene.py; edit that, not this.",
        "objects": [
            # One lane to spare either side of the cars' lanes.
            obj("ground", "Ground", [{"kind": "BoxCollider", "size": [LANE * (len(town_cars.CARS) + 1), 1, LENGTH]}], tag="Pista",
                position=[LANE * (len(town_cars.CARS) - 1) / 2, -0.5, LENGTH / 2 - 100]),
        ] + [car(i) for i in range(len(town_cars.CARS))],
        "templates": [],
    }


def main():
    write_scene(build(), pathlib.Path(__file__).resolve().parent.parent / "tests" / "scenes" / "feel.json")


if __name__ == "__main__":
    main()
