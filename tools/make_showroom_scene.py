#!/usr/bin/env python3
"""Writes scenes/showroom.json: the game-state object, the money display, the fifteen cars
with their prices, panels and buttons, and the two money-code panels. A buy button asks
before it spends the money; a start button picks its car and drives it into the town."""
import pathlib

import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import town_cars  # noqa: E402
from scene_objects import button, label, obj, write_scene  # noqa: E402

PRICES = [0, 20000, 35000, 48000, 60000, 75000, 90000, 120000, 150000, 180000,
          220000, 260000, 300000, 400000, 500000]
# The cars' names are the town's builds' own (each car's parts are stored under its name), so
# the showroom, the home's picks and the workshop name a car alike.
NAMES = [car[0] for car in town_cars.CARS]
# The scene a start button opens once its car is picked.
TOWN = "cidade"
# What the price line says while the car on display is the player's own.
OWNED = "Já é seu"


# The showroom's looks: each car on the turntable as its own model on four wheels.
STAND_TOP = 0.2
CAR_PARTS = ["paint", "glass", "trim", "head-light", "tail-light"]
MATERIALS = {
    "sky": {"shader": "Skybox/Procedural", "floats": {"_TimeOfDay": 13}},
    # White: each car's model carries its own factory colour, which this multiplies.
    "paint": {"shader": "Standard", "color": [1, 1, 1, 1], "floats": {"_Metallic": 0.3}},
    "glass": {"shader": "Standard", "color": [0.35, 0.5, 0.6, 0.6]},
    "trim": {"shader": "Standard", "color": [0.2, 0.2, 0.22, 1]},
    "head-light": {"shader": "Unlit", "color": [1, 0.95, 0.8, 1]},
    "tail-light": {"shader": "Unlit", "color": [0.9, 0.1, 0.08, 1]},
    "rims": {"shader": "Standard", "color": [0.75, 0.75, 0.78, 1], "floats": {"_Metallic": 0.8}},
    "tyre": {"shader": "Standard", "color": [0.08, 0.08, 0.08, 1]},
    "stand-top": {"shader": "Standard", "color": [0.85, 0.85, 0.88, 1], "floats": {"_Metallic": 0.6}},
    "stand-edge": {"shader": "Standard", "color": [0.2, 0.2, 0.22, 1]},
}
# Wheel places: (length, width, wheelbase) of the fifteen cars, as the town builds them.
DIMENSIONS = [(c[4], c[5], c[7]) for c in town_cars.CARS]


def wheels(n):
    _, width, base = DIMENSIONS[n - 1]
    return [obj(f"car{n}-wheel{k}", f"Wheel{k}", [{"kind": "MeshRenderer", "mesh": f"wheel-{n % 5}", "materials": ["rims", "tyre"]}],
                position=[sx * (width - 0.25) / 2, 0.33, sz * base / 2], scale=[0.66, 0.66, 0.66])
            for k, (sx, sz) in enumerate(((1, 1), (-1, 1), (1, -1), (-1, -1)))]


def build():
    cars = []
    panels = []
    questions = []
    for n in range(1, 16):
        cars.append(obj(f"car{n}", f"Car{n}", [{"kind": "MeshRenderer", "mesh": f"car-{n - 1}", "materials": CAR_PARTS}],
                        active=(n == 1), position=[0, STAND_TOP, 0],
                        children=[obj(f"car{n}-label", "Name", [{"kind": "Text3D", "text": NAMES[n - 1]}], position=[0, 2.2, 0])]
                        + wheels(n)))
        # The buy button asks first (a car costs a lot, and the start button of an owned car is
        # where a player's habit clicks); the question's confirm button makes the purchase.
        children = [
            button(f"buy{n}", "Buy", "Comprar", [("showroom", f"SelectionCar.PerguntarCompra{n}")]),
            label(f"nomoney{n}", "NoMoney", "Dinheiro insuficiente", active=False),
        ]
        picks = [("showroom", f"SelectionCar.selecao{n - 1}"), {"target": "ui", "call": "Menu.ChangeScene", "arg": TOWN}]
        children.append(button(f"start{n}", "Start", "Começar", picks, active=False))
        # The frame hook shows the panel of the car on display, which need not be the first
        # when the player comes back from the town.
        panels.append(obj(f"panel{n}", f"Panel{n}", children=children, active=False))
        questions.append(obj(f"confirm{n}", f"Confirm{n}", active=False, children=[
            label(f"confirm{n}-question", "Question", f"Comprar {NAMES[n - 1]} por {PRICES[n - 1]}?"),
            button(f"confirm{n}-cancel", "Cancel", "Cancelar", [("showroom", "SelectionCar.CancelarCompra")]),
            button(f"confirm{n}-buy", "Buy", "Confirmar compra",
                   [("showroom", f"SelectionCar.ComprarVeiculo{n}"), ("showroom", "SelectionCar.CancelarCompra")]),
        ]))

    selection = {
        "kind": "SelectionCar",
        "BotaoProximo": "next",
        "BotaoAnterior": "previous",
        "Veiculos": [f"car{n}" for n in range(1, 16)],
        "BotoesComprar": [f"buy{n}" for n in range(1, 16)],
        "DinheiroInsuficiente": [f"nomoney{n}" for n in range(1, 16)],
        "DesejaComrpar": [f"confirm{n}" for n in range(1, 16)],
        "painelbotoes": [f"panel{n}" for n in range(1, 16)],
        "ValorCarros": PRICES,
        "BotaoComeçar": [f"start{n}" for n in range(1, 16)],
        "QuantidadeVeiculos": 14,
        "ValorVeiculos": "price",
        "TextoComprado": OWNED,
    }

    scene = {
        "scene": "showroom",
        "buildIndex": 1,
        "comment": "Written by tools/make_showroom_scene.py; edit that, not this.",
        "materials": MATERIALS,
        "objects": [
            obj("data", "GameData", [{"kind": "DataGame"}], tag="DATA"),
            # The cars are shown in the early afternoon's light whatever the hour of the town.
            obj("sky", "Sky", [{"kind": "Skybox", "material": "sky"}]),
            obj("stand", "Stand", [{"kind": "MeshRenderer", "mesh": "stand", "materials": ["stand-top", "stand-edge"]}]),
            # A three-quarter view of the car on the stand, its name above it and the price and
            # the buy panel under it.
            obj("camera", "Camera", [{"kind": "Camera", "depth": 0}], position=[4.6, 2.4, 6.9], rotation=[15, -146.3, 0]),
            obj("cars", "Cars", children=cars),
            obj("ui", "UI", [{"kind": "Menu"}], children=[
                obj("money", "Money", [
                    {"kind": "TextLabel", "text": "0"},
                    {"kind": "Dinheiro", "MoneyUI": "money",
                     "cordodinheiro": [1, 1, 1, 1], "cordinheironegativo": [1, 0, 0, 1]},
                ]),
                obj("showroom", "Showroom", [selection], children=[
                    button("next", "Next", ">", [("showroom", "SelectionCar.Proximo")]),
                    button("previous", "Previous", "<", [("showroom", "SelectionCar.Anterior")], active=False),
                    label("price", "Price"),
                    obj("panels", "Panels", children=panels),
                    obj("confirms", "Confirms", children=questions),
                ]),
                obj("code-panel", "CodePanel", [
                    {"kind": "codigodinheiro", "codigo": "VILAREJO900", "texto": "code-panel-input", "canvas": "code-panel"},
                ], children=[
                    obj("code-panel-input", "Input", [{"kind": "InputField", "placeholder": "Código"}]),
                    button("code-panel-submit", "Submit", "Resgatar", [("code-panel", "codigodinheiro.gerarcodigo")]),
                ]),
                obj("code-field", "CodeField", [
                    {"kind": "dinheirocodigo", "codigo": "code-field-input", "gerar": "code-field-submit"},
                ], children=[
                    obj("code-field-input", "Input", [{"kind": "InputField", "placeholder": "Código"}]),
                    button("code-field-submit", "Submit", "Gerar"),
                ]),
            ]),
        ],
    }
    return scene


def write(scene, out):
    write_scene(scene, out / "scenes" / "showroom.json")


if __name__ == "__main__":
    write(build(), pathlib.Path(__file__).resolve().parent.parent)
