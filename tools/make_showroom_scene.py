#!/usr/bin/env python3
"""Writes scenes/showroom.json: the game-state object, the money display, the fifteen cars
with their prices, panels and buttons, and the two money-code panels. A start button picks
its car and drives it into the town."""
import pathlib

from scene_objects import obj, write_scene

PRICES = [0, 20000, 35000, 48000, 60000, 75000, 90000, 120000, 150000, 180000,
          220000, 260000, 300000, 400000, 500000]
NAMES = ["Tatu", "Seriema", "Quati", "Cateto", "Tiziu", "Arara", "Juriti", "Paca",
         "Capivara", "Mutum", "Cutia", "Anta", "Jaburu", "Sagui", "Irara"]
# The scene a start button opens once its car is picked.
TOWN = "cidade"
# Cars 13 to 15 have no select operation, so their start buttons pick nothing and go nowhere.
SELECTABLE = 12


def button(id_, name, call=None, arg=None, target="showroom", active=True, label=""):
    b = {"kind": "Button", "label": label or name}
    if call:
        binding = {"target": target, "call": call}
        if arg is not None:
            binding["arg"] = arg
        b["onClick"] = [binding]
    return obj(id_, name, [b], active=active)


def build():
    cars = []
    panels = []
    for n in range(1, 16):
        cars.append(obj(f"car{n}", f"Car{n}", active=(n == 1), position=[0, 0, 0],
                        children=[obj(f"car{n}-label", "Name", [{"kind": "Text3D", "text": NAMES[n - 1]}])]))
        children = [
            button(f"buy{n}", "Buy", f"SelectionCar.ComprarVeiculo{n}", label="Comprar"),
            obj(f"nomoney{n}", "NoMoney", [{"kind": "TextLabel", "text": "Dinheiro insuficiente"}], active=False),
            obj(f"confirm{n}", "Confirm", active=False),
        ]
        start = {"kind": "Button", "label": "Começar"}
        if n <= SELECTABLE:
            start["onClick"] = [{"target": "showroom", "call": f"SelectionCar.selecao{n - 1}"},
                                {"target": "ui", "call": "Menu.ChangeScene", "arg": TOWN}]
        children.append(obj(f"start{n}", "Start", [start], active=False))
        # The frame hook shows the panel of the car on display, which need not be the first
        # when the player comes back from the town.
        panels.append(obj(f"panel{n}", f"Panel{n}", children=children, active=False))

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
    }

    scene = {
        "scene": "showroom",
        "buildIndex": 1,
        "comment": "Written by tools/make_showroom_scene.py; edit that, not this.",
        "objects": [
            obj("data", "GameData", [{"kind": "DataGame"}], tag="DATA"),
            obj("cars", "Cars", children=cars),
            obj("ui", "UI", [{"kind": "Menu"}], children=[
                obj("money", "Money", [
                    {"kind": "TextLabel", "text": "0"},
                    {"kind": "Dinheiro", "MoneyUI": "money",
                     "cordodinheiro": [1, 1, 1, 1], "cordinheironegativo": [1, 0, 0, 1]},
                ]),
                obj("showroom", "Showroom", [selection], children=[
                    button("next", "Next", "SelectionCar.Proximo", label=">"),
                    button("previous", "Previous", "SelectionCar.Anterior", label="<", active=False),
                    obj("price", "Price", [{"kind": "TextLabel", "text": ""}]),
                    obj("panels", "Panels", children=panels),
                ]),
                obj("code-panel", "CodePanel", [
                    {"kind": "codigodinheiro", "codigo": "VILAREJO900", "texto": "code-panel-input", "canvas": "code-panel"},
                ], children=[
                    obj("code-panel-input", "Input", [{"kind": "InputField", "placeholder": "Código"}]),
                    button("code-panel-submit", "Submit", "codigodinheiro.gerarcodigo", target="code-panel", label="Resgatar"),
                ]),
                obj("code-field", "CodeField", [
                    {"kind": "dinheirocodigo", "codigo": "code-field-input", "gerar": "code-field-submit"},
                ], children=[
                    obj("code-field-input", "Input", [{"kind": "InputField", "placeholder": "Código"}]),
                    button("code-field-submit", "Submit", label="Gerar"),
                ]),
            ]),
        ],
    }
    return scene


def write(scene, out):
    write_scene(scene, out / "scenes" / "showroom.json")


if __name__ == "__main__":
    write(build(), pathlib.Path(__file__).resolve().parent.parent)
