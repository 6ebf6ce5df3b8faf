#!/usr/bin/env python3
"""Writes tests/scenes/workshop.json: a car with its parts record, the wheel shop and the wheel
selector, the sound-system shop with its speaker-texture pager, the ride-height and paint
sliders, the workshop entry buttons, and a motorbike with its parts workshop."""
import pathlib

from scene_objects import button, label, obj, write_scene

WHEEL_PRICES = [0, 1500, 2000, 2500, 3000, 5000, 6000, 7000, 12000, 14000,
                16000, 18000, 20000, 22000, 25000, 28000, 31000, 35000, 40000]
SELECTOR_PRICES = [0, 800, 1200, 1600, 2000, 2400, 2800, 3200, 3600, 4000, 4500, 5000, 5500, 6000]
SOUND_PRICES = [0, 2000, 4000, 6000, 8000, 12000]
TEXTURES = ["speakers/preto", "speakers/vermelho", "speakers/azul", "speakers/cromado"]
WHEELS = ["RF", "LF", "RR", "LR"]
# The motorbike's part kinds: folder name, variant name, variant count, store key.
MOTO_PARTS = {
    "rabeta": ("Tail", "Tail", 4, "MotoRabeta"),
    "descargas": ("Exhaust", "Exhaust", 3, "MotoDescarga"),
    "retrovisores": ("Mirrors", "Mirror", 3, "MotoRetrovisor"),
    "ferrofrente": ("FrontBar", "FrontBar", 3, "MotoFerroFrente"),
    "ferrostras": ("RearBar", "RearBar", 3, "MotoFerroTras"),
}
# Each row's caption, a label of its own: the row's "<" hides at the first variant and its ">"
# at the last, so neither can carry it.
MOTO_CAPTIONS = {"rabeta": "Rabeta", "descargas": "Escape", "retrovisores": "Retrovisores",
                 "ferrofrente": "Para-choque", "ferrostras": "Bagageiro"}


def slider(id_, name, lo, hi, value, calls=()):
    s = {"kind": "Slider", "minValue": lo, "maxValue": hi, "value": value}
    if calls:
        s["onValueChanged"] = [{"target": t, "call": c} for t, c in calls]
    return obj(id_, name, [s])


def renderer(material):
    return {"kind": "MeshRenderer", "mesh": "cube", "materials": [material]}


def car():
    wheels = []
    for w in WHEELS:
        sets = [obj(f"wheel-{w}-{i}", f"Set{i}", [renderer("rims")], active=(i == 0)) for i in range(19)]
        wheels.append(obj(f"wheel-{w}", w, [{"kind": "WheelCollider", "suspensionDistance": 0.3}], children=sets))
    soms = []
    for i in range(6):
        speaker = [] if i == 0 else [obj(f"som{i}-speaker", "Speaker", [renderer("speakers")])]
        soms.append(obj(f"som{i}", f"Som{i}", children=speaker, active=(i == 0)))
    record = {
        "kind": "Pecascarro", "Nomecarro": "Tatu",
        "soms": [f"som{i}" for i in range(6)],
        "keysom": "SomTatu", "keyrodas": "RodasTatu",
    }
    # Its dents: knocks add them, the workshop's repair button takes them off for a fee.
    dents = {"kind": "Amassados", "pecas": "car", "reparar": "repair", "semDinheiro": "repair-nomoney"}
    return obj("car", "Car", [{"kind": "Rigidbody", "mass": 900}, record, dents], tag="Player", children=[
        obj("car-body", "Body", [renderer("paint"),
                                 {"kind": "BrilhoMaterial", "slidermetalico": "shine"}]),
        obj("car-trim", "Trim", children=[
            obj("trim-left", "Left", [renderer("trim")]),
            obj("trim-right", "Right", [renderer("trim")]),
        ]),
        obj("car-wheels", "Wheels", children=wheels),
        obj("car-som", "Som", children=soms),
    ])


def moto():
    record = {"kind": "pecasmoto"}
    folders = []
    for field, (folder, variant, count, key) in MOTO_PARTS.items():
        ids = [f"moto-{folder}-{i}" for i in range(count)]
        record[field] = ids
        folders.append(obj(f"moto-{folder}", folder, children=[
            obj(ids[i], f"{variant}{i}", active=(i == 0)) for i in range(count)]))
    record.update({"descarga": "MotoDescarga", "retrovisor": "MotoRetrovisor", "rabetas": "MotoRabeta",
                   "ferrotras": "MotoFerroTras", "ferrosfrente": "MotoFerroFrente"})
    wheels = obj("moto-wheels", "Wheels", children=[
        obj("moto-front", "Front", [{"kind": "WheelCollider", "suspensionDistance": 0.2}]),
        obj("moto-rear", "Rear", [{"kind": "WheelCollider", "suspensionDistance": 0.2}]),
    ])
    suspension = {"kind": "SuspensionVehicle", "wheelSuspension": ["moto-front", "moto-rear"],
                  "suspensionValue": "moto-suspension"}
    return obj("moto", "Moto", [{"kind": "Rigidbody", "mass": 150}, record, suspension],
               tag="Moto", position=[4, 0, 0], children=folders + [wheels])


def preview():
    return obj("preview", "Preview", position=[-4, 0, 0], children=[
        obj(f"preview-{i}", f"Wheel{i}", [renderer("rims")], active=(i < 4)) for i in range(56)])


def shop_panel(prefix, name, extra=()):
    """A paging shop's panel: next, previous, price, number, buy, leave, and the no-money notice
    with its advert button."""
    return obj(f"panel-{prefix}", name, active=False, children=[
        button(f"{prefix}-next", "Next", ">"),
        button(f"{prefix}-previous", "Previous", "<"),
        label(f"{prefix}-price", "Price"),
        label(f"{prefix}-number", "Number"),
        button(f"{prefix}-buy", "Buy", "Comprar"),
        button(f"{prefix}-leave", "Leave", "Sair"),
        obj(f"{prefix}-nomoney", "NoMoney", [{"kind": "TextLabel", "text": "Dinheiro insuficiente"}], active=False, children=[
            button(f"{prefix}-advert", "Advert", "Assistir anúncio"),
        ]),
    ] + list(extra))


def ui():
    wheels_panel = shop_panel("wheels", "Wheels")
    sound_panel = shop_panel("sound", "Sound", [
        obj("texture-panel", "Texture", active=False, children=[
            button("texture-next", "Next", ">"),
            button("texture-previous", "Previous", "<"),
            label("texture-number", "Number"),
        ]),
    ])
    workshop_panel = obj("panel-workshop", "Workshop", children=[
        button("open-wheels", "Wheels", "Rodas"),
        button("open-sound", "Sound", "Som"),
        button("enter-garage", "Enter", "Entrar na oficina", [("garage-entry", "entraresairoficina.entraroficina")]),
        button("leave-garage", "Leave", "Sair da oficina", [("garage-entry", "entraresairoficina.sairoficina")]),
        slider("height", "Height", -1, 5, 0),
        slider("shine", "Shine", 0, 1, 0, [("car-body", "BrilhoMaterial.SetValuemetalico")]),
        slider("metallic", "Metallic", 0, 1, 0.5),
        # The car's label gives the fee ("Reparar (420)"), or says there is nothing to repair.
        button("repair", "Repair", "Sem danos", [("car", "Amassados.Reparar")]),
        label("repair-nomoney", "RepairNoMoney", "Dinheiro insuficiente", active=False),
    ])
    selector_panel = obj("panel-selector", "Selector", children=[
        button("selector-next", "Next", ">"),
        button("selector-previous", "Previous", "<"),
        label("selector-price", "Price"),
        label("selector-number", "Number"),
        button("selector-buy", "Buy", "Comprar"),
    ])
    moto_buttons = []
    for field, (folder, _, _, _) in MOTO_PARTS.items():
        moto_buttons.append(obj(f"motoshop-{folder}", folder, children=[
            label(f"motoshop-{folder}-caption", "Caption", MOTO_CAPTIONS[field]),
            button(f"motoshop-{folder}-next", "Next", ">"),
            button(f"motoshop-{folder}-previous", "Previous", "<"),
        ]))
    moto_panel = obj("panel-moto", "MotoWorkshop", children=moto_buttons + [slider("moto-suspension", "Suspension", 0, 1, 0.2)])
    return obj("ui", "UI", children=[
        obj("money", "Money", [
            {"kind": "TextLabel", "text": "0"},
            {"kind": "Dinheiro", "MoneyUI": "money", "cordodinheiro": [1, 1, 1, 1], "cordinheironegativo": [1, 0, 0, 1]},
        ]),
        workshop_panel, wheels_panel, sound_panel, selector_panel, moto_panel,
    ])


def garage():
    wheel_shop = {
        "kind": "selecionarrodas", "carro": "car",
        "direitafrente": [f"wheel-RF-{i}" for i in range(19)],
        "esquerdafrente": [f"wheel-LF-{i}" for i in range(19)],
        "direitatras": [f"wheel-RR-{i}" for i in range(19)],
        "esquerdatras": [f"wheel-LR-{i}" for i in range(19)],
        "valoresrodas": WHEEL_PRICES,
        "mostrarvalorrodas": "wheels-price", "modelorodas": "wheels-number",
        "panelrodas": "panel-wheels", "paneloficina": "panel-workshop", "DinheiroInsuficiente": "wheels-nomoney",
        "BotaoProximo": "wheels-next", "BotaoAnterior": "wheels-previous",
        "comprar": "wheels-buy", "sair": "wheels-leave", "entrar": "open-wheels", "btnsimanuncio": "wheels-advert",
    }
    sound_shop = {
        "kind": "oficinasom", "carro": "car", "valoressom": SOUND_PRICES,
        "mostrarvalorsom": "sound-price", "modelosom": "sound-number",
        "panelsom": "panel-sound", "paneloficina": "panel-workshop", "DinheiroInsuficiente": "sound-nomoney",
        "BotaoProximo": "sound-next", "BotaoAnterior": "sound-previous",
        "comprar": "sound-buy", "sair": "sound-leave", "entrar": "open-sound", "btnsimanuncio": "sound-advert",
        "veiculo": "Tatu",
    }
    textures = {
        "kind": "mudartexturas", "materialmudar": "speakers", "texturas": TEXTURES,
        "proximo": "texture-next", "anterior": "texture-previous",
        "paneltextura": "texture-panel", "somdatextura": "som2",
        "quantidadetexturas": len(TEXTURES) - 1, "mostrartexturaatual": "texture-number",
    }
    selector = {
        "kind": "SelecaoRodas", "Rodas": [f"preview-{i}" for i in range(56)], "valoresrodas": SELECTOR_PRICES,
        "mostrarvalorrodas": "selector-price", "modelorodas": "selector-number", "rodaatual": 0,
        "BotaoProximo": "selector-next", "BotaoAnterior": "selector-previous", "comprar": "selector-buy",
    }
    moto_shop = {"kind": "oficinamoto"}
    maxima = {"rabeta": "maximorabeta", "descargas": "maximodescarga", "retrovisores": "maximoretrovisor",
              "ferrofrente": "maximoferrofrente", "ferrostras": "maximoferrotras"}
    buttons = {"rabeta": "rabeta", "descargas": "descarga", "retrovisores": "retrovisor",
               "ferrofrente": "ferrofrente", "ferrostras": "ferrotras"}
    for field, (folder, _, count, _) in MOTO_PARTS.items():
        moto_shop[maxima[field]] = count - 1
        moto_shop["proximo" + buttons[field]] = f"motoshop-{folder}-next"
        moto_shop["anterior" + buttons[field]] = f"motoshop-{folder}-previous"
    return obj("garage", "Garage", children=[
        obj("garage-wheels", "WheelShop", [wheel_shop]),
        obj("garage-selector", "WheelSelector", [selector]),
        obj("garage-sound", "SoundShop", [sound_shop]),
        obj("garage-textures", "SpeakerTextures", [textures]),
        obj("garage-height", "RideHeight", [{"kind": "SuspAr", "rodas": [f"wheel-{w}" for w in WHEELS],
                                             "Alltura": "height", "max": 5, "min": -1}]),
        obj("garage-metallic", "TrimMetallic", [{"kind": "Metalicomaterial", "Materialdometalico": "trim",
                                                 "slidermetalico": "metallic"}]),
        obj("garage-entry", "Entry", [{"kind": "entraresairoficina", "carro": "car"}]),
        obj("garage-moto", "MotoShop", [moto_shop]),
    ])


def main(root=pathlib.Path(__file__).resolve().parent.parent):
    """Writes the scene under root (the checkout unless told)."""
    scene = {
        "scene": "workshop",
        "buildIndex": 3,
        "materials": {
            "paint": {"shader": "Standard", "color": [0.8, 0.1, 0.1, 1], "floats": {"_Metallic": 0.2}},
            "trim": {"shader": "Standard", "color": [0.7, 0.7, 0.7, 1], "floats": {"_Metallic": 0.5}},
            "rims": {"shader": "Standard", "color": [0.3, 0.3, 0.3, 1]},
            "speakers": {"shader": "Standard", "mainTexture": TEXTURES[0]},
        },
        "objects": [
            obj("data", "GameData", [{"kind": "DataGame"}], tag="DATA"),
            car(), moto(), preview(), ui(), garage(),
        ],
    }
    write_scene(scene, root / "tests" / "scenes" / "workshop.json")


if __name__ == "__main__":
    main()
