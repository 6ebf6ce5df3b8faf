"""The town's people and gadgets: the walking character with its outfit and looks, the rideable
motorbike with its get-on zone, engine and controls, the gadgets and dashboard of the player's
car, the clothing store and the appearance shop at their placeholders, the ground the character
walks on and the safety nets that put whatever falls off the town back where it started.
make_town.py calls furnish() on the finished scene; everything here is deterministic."""
import copy

from scene_objects import button, by_id, by_kind, obj

PERSON_LAYER = 10          # the walking character's own layer, which its ground probe skips
MOTO_LAYER = 9             # the traffic's sensors see this layer, so cars stop for a ridden bike
MOTO_SPOT = (10, 2.5)      # the parked motorbike, from the player start: at the avenue's northern edge
PERSON_SPOT = (4, 4.5)     # the walking character, from the player start: on the kerb, west of the bike
GROUND_TOP = -0.02        # a kerb's lip below the road surfaces, so a ray down onto a street meets the road
NET_DEPTHS = (-30, -45)    # the two safety nets, one under the other (see safety_nets)

# The clothing store's variants: the highest index of each kind, as the store counts them.
OUTFIT = {"capacete": 3, "oculos": 2, "camisas": 4, "shorts": 3, "relogio": 2, "mochila": 2, "bone": 3}
# The appearance shop's texture counts.
LOOK_SHORTS, LOOK_SHIRTS = 3, 4

# The clothing store's kinds: button name, store operation suffix, count field.
CLOTHES_BUTTONS = [("Helmet", "capacete", "quantidadecapacete"), ("Glasses", "oculos", "quantidadeoculos"),
                   ("Shirt", "camisa", "quantidadecamisas"), ("Shorts", "short", "quantidadeshorts"),
                   ("Watch", "relogio", "quantidaderelogio"), ("Backpack", "mochila", "quantidademochila"),
                   ("Cap", "bone", "quantidadebone")]
# The textured kinds: material name, texture list field, texture folder name, highest index.
CLOTHES_TEXTURES = [("camisa", "texturascamisa", "shirt", OUTFIT["camisas"]),
                    ("short", "texturasshort", "shorts", OUTFIT["shorts"]),
                    ("bone", "texturaslbone", "cap", OUTFIT["bone"]),
                    ("capacete", "texturascapacete", "helmet", OUTFIT["capacete"]),
                    ("relogio", "texturasrelogio", "watch", OUTFIT["relogio"]),
                    ("mochila", "texturasmochila", "backpack", OUTFIT["mochila"])]
OUTFIT_MATERIALS = {"camisa": "outfit-shirt", "short": "outfit-shorts", "bone": "outfit-cap",
                    "capacete": "outfit-helmet", "relogio": "outfit-watch", "mochila": "outfit-backpack"}


def renderer(*materials):
    return {"kind": "MeshRenderer", "mesh": "cube", "materials": list(materials)}


def flare(id_, name, position, colour):
    return obj(id_, name, [{"kind": "LensFlare", "brightness": 0, "color": colour}], position=position)


AMBER = [1, 0.6, 0, 1]


def worn_items(prefix, backpack, delivery_backpack):
    """The five items the clothing store puts on a character model (all off until a store starts),
    then its delivery backpack, which the motorbike delivery job shows."""
    items = [obj(f"{prefix}-watch", "Watch", active=False), copy.deepcopy(backpack),
             obj(f"{prefix}-glasses", "Glasses", active=False), obj(f"{prefix}-helmet", "Helmet", active=False),
             obj(f"{prefix}-cap", "Cap", active=False)]
    items[1]["active"] = False
    return items + [copy.deepcopy(delivery_backpack),
                    obj(f"{prefix}-shirt", "Shirt", [renderer("outfit-shirt")]),
                    obj(f"{prefix}-shorts", "Shorts", [renderer("outfit-shorts")])]


def person(xz, stand_in):
    """The walking character: a kinematic capsule with the store's items and the shop's looks."""
    backpack, delivery = stand_in["children"]
    looks = [obj("person-hair", "Hair", active=False), obj("person-beard", "Beard", active=False),
             obj("person-moustache", "Moustache", active=False), obj("person-look-glasses", "LookGlasses", active=False),
             obj("person-look-shirt", "LookShirt", [renderer("look-shirt")]),
             obj("person-look-shorts", "LookShorts", [renderer("look-shorts")])]
    return obj("person", "Person", [
        {"kind": "CapsuleCollider", "radius": 0.3, "height": 1.8, "center": [0, 0.9, 0]},
        {"kind": "Rigidbody", "mass": 70, "isKinematic": True, "useGravity": False},
        {"kind": "WalkingController", "keyboardInput": True},
    ], tag="Person", layer=PERSON_LAYER, position=[xz[0], 0, xz[1]], rotation=[0, 90, 0],
        children=worn_items("person", backpack, delivery) + looks + [
            # Behind the walker's shoulders: above the parked car's chase camera while walking, and
            # gone with the walker when the player gets in the car or on the motorbike.
            obj("person-camera", "Camera", [{"kind": "Camera", "depth": 1}], position=[0, 2.4, -4.5], rotation=[12, 0, 0])])


def clothing_store():
    """The store's component, kept on the shop itself so that the saved outfit is back on the
    character from the scene's start, not only once the panel first opens."""
    c = {"kind": "datalojaderoupas"}
    for _, _, count in CLOTHES_BUTTONS:
        c[count] = OUTFIT[count.replace("quantidade", "")]
    for item, kind in (("relogio", "watch"), ("mochila", "backpack"), ("oculos", "glasses"),
                       ("capacete", "helmet"), ("bone", "cap")):
        c[f"{item}person"] = "walker-backpack" if kind == "backpack" else f"person-{kind}"
        c[f"{item}person2"] = "rider-backpack" if kind == "backpack" else f"rider-{kind}"
    for kind, material in OUTFIT_MATERIALS.items():
        c[f"material{kind}"] = material
    for _, field, folder, top in CLOTHES_TEXTURES:
        c[field] = [f"character/{folder}-{i}" for i in range(top + 1)]
    return c


def clothing_panel():
    rows = []
    for name, op, _ in CLOTHES_BUTTONS:
        rows += [button(f"clothes-{op}-next", f"{name}Next", ">", [("shop-clothing", f"datalojaderoupas.proximo{op}")]),
                 button(f"clothes-{op}-previous", f"{name}Previous", "<",
                        [("shop-clothing", f"datalojaderoupas.anterior{op}")])]
    rows.append(button("clothes-leave", "Leave", "Comprar (500)", [("shop-clothing", "datalojaderoupas.sair")]))
    return obj("ui-clothes", "ClothingStore", children=rows)


def appearance_shop():
    return {"kind": "lojaroupa", "penteadomanequim": "mannequin-hair", "barbamanequim": "mannequin-beard",
            "bigodemanequim": "mannequin-moustache", "oculosmanequim": "mannequin-glasses",
            "Barbas": ["person-beard"], "bigodes": ["person-moustache"], "penteado": ["person-hair"],
            "oculos": ["person-look-glasses"],
            "materialshort": "look-shorts", "texturasshort": [f"character/look-shorts-{i}" for i in range(LOOK_SHORTS)],
            "quantidadetexturashort": LOOK_SHORTS,
            "materialcamisa": "look-shirt", "texturascamisa": [f"character/look-shirt-{i}" for i in range(LOOK_SHIRTS)],
            "quantidadedetexturacamisa": LOOK_SHIRTS}


def mannequin():
    """The shop's preview model: the player switches its four items, the shop copies them."""
    return obj("mannequin", "Mannequin", position=[0, 0, 2], children=[
        obj("mannequin-hair", "Hair", active=False), obj("mannequin-beard", "Beard", active=False),
        obj("mannequin-moustache", "Moustache", active=False), obj("mannequin-glasses", "Glasses", active=False)])


def appearance_panel():
    rows = [button("look-shorts-next", "ShortsNext", ">", [("shop-appearance", "lojaroupa.proximoshort")]),
            button("look-shorts-previous", "ShortsPrevious", "<", [("shop-appearance", "lojaroupa.anteriorshort")]),
            button("look-shirt-next", "ShirtNext", ">", [("shop-appearance", "lojaroupa.proximocamisa")]),
            button("look-shirt-previous", "ShirtPrevious", "<", [("shop-appearance", "lojaroupa.anteriorcamisa")])]
    for item, label in (("Hair", "Penteado"), ("Beard", "Barba"), ("Moustache", "Bigode"), ("Glasses", "Óculos")):
        switch = button(f"look-{item.lower()}", item, label, [(f"look-{item.lower()}", "ActiveToggle.toggle")])
        switch["components"].append({"kind": "ActiveToggle", "target": f"mannequin-{item.lower()}"})
        rows.append(switch)
    rows.append(button("look-leave", "Leave", "Salvar", [("shop-appearance", "lojaroupa.sair")]))
    return obj("ui-look", "AppearanceShop", children=rows)


def blinker(buttons, right, left):
    """The indicators' Setas, kept on the vehicle's flares so that they blink on while the vehicle
    stands parked with its controls off screen; `buttons` is the switch's id (indicators below)."""
    return {"kind": "Setas", "RightArrow": right, "LeftArrow": left, "Brightness": 1, "RightClick": 0, "LeftClick": 0,
            "Delay": 0.4, "botaoDireita": f"{buttons}-right", "botaoEsquerda": f"{buttons}-left", "botaoAlerta": f"{buttons}-hazard"}


def indicators(id_, flares):
    """The indicator switch's three buttons, working the Setas on the object `flares`."""
    return obj(id_, "Indicators", children=[
        button(f"{id_}-right", "Right", ">", [(flares, "Setas.RightArrowButton")]),
        button(f"{id_}-left", "Left", "<", [(flares, "Setas.LeftArrowButton")]),
        button(f"{id_}-hazard", "Hazard", "!", [(flares, "Setas.AlertBlickButton")]),
    ])


def headlight_switch(id_, lamps):
    return obj(id_, "Headlights", [{"kind": "farol", "farois": lamps, "botao": id_},
                                   {"kind": "Button", "label": "Farol", "onClick": [{"target": id_, "call": "farol.ligaredesligarfarol"}]}])


def lamp(id_, name, position):
    return obj(id_, name, [{"kind": "Light", "type": "Spot", "intensity": 2, "range": 40, "spotAngle": 50}], position=position)


def scrape(prefix, centre, size):
    """A thin zone just under the body: it meets the road only when the body sits too low."""
    return [obj(f"{prefix}-scrape-zone", "ScrapeZone", [
        {"kind": "BoxCollider", "isTrigger": True, "center": centre, "size": size},
        {"kind": "RASPARGRAU", "somrasparplaca": f"{prefix}-scrape-sound"}]),
        obj(f"{prefix}-scrape-sound", "ScrapeSound", [
            {"kind": "SoundSource", "clip": "road_scrape", "loop": True, "playOnAwake": True}], active=False)]


def car_sounds(prefix, engine=True):
    """The vehicle's own sounds, played by its SomDoCarro: the engine at the front, the tyres,
    impacts and the horn."""
    sounds = [("tyres", "Tyres", "tyre_squeal", True, [0, 0, 0]), ("crash", "Crash", "crash", False, [0, 0.5, 1]),
              ("horn", "Horn", "horn", False, [0, 0.5, 1.5])]
    if engine:
        sounds.insert(0, ("engine", "Engine", "motor", True, [0, 0.5, 1.5]))
    return [obj(f"{prefix}-{key}-sound", f"{name}Sound", [{"kind": "SoundSource", "clip": clip, "loop": loop}], position=at)
            for key, name, clip, loop, at in sounds]


def car_gadgets():
    """What the player's car carries: indicators and a roof beacon, headlights, doors, a window,
    the speedometer needle, three cameras, the sound system with its
    bass cone, and the road scrape."""
    components = [{"kind": "VELOCIMETRO", "ponteiroeixoz": "car-needle"},
                  {"kind": "TrocaCam", "Camera1": "car-cam-chase", "Camera2": "car-cam-cockpit",
                   "Camera3": "car-cam-side", "CamAtiva": 0}]
    children = [
        obj("car-indicators", "Indicators", [blinker("dash-indicators", ["car-flare-RF", "car-flare-RR"],
                                                     ["car-flare-LF", "car-flare-LR"])], children=[
            flare("car-flare-RF", "RightFront", [0.8, 0.5, 2.1], AMBER), flare("car-flare-RR", "RightRear", [0.8, 0.5, -2.1], AMBER),
            flare("car-flare-LF", "LeftFront", [-0.8, 0.5, 2.1], AMBER), flare("car-flare-LR", "LeftRear", [-0.8, 0.5, -2.1], AMBER)]),
        obj("car-beacon", "Beacon", [{"kind": "LensFlare", "brightness": 0, "color": [1, 0.5, 0, 1]},
                                     {"kind": "piscas", "pisca": "car-beacon", "condicao": False, "cronometro": 0,
                                      "tempoparapiscar": 1, "intensidade": 1}], position=[0, 1.5, 0], active=False),
        obj("car-headlights", "Headlights", active=False, children=[
            lamp("car-lamp-L", "LeftLamp", [-0.6, 0.5, 2.1]), lamp("car-lamp-R", "RightLamp", [0.6, 0.5, 2.1])]),
        obj("car-door-L", "DoorLeft", [{"kind": "abrirportas", "yourButton": "dash-door-left",
                                        "rotacAberto": [0, -70, 0], "rotacFechado": [0, 0, 0]}], position=[-0.9, 0.5, 0.6]),
        obj("car-door-R", "DoorRight", [{"kind": "botaotest", "yourButton": "dash-door-right", "rotacAberto": [0, 70, 0],
                                         "rotacFechado": [0, 0, 0], "som": "car-sound-system",
                                         "volumeFechado": 0.4, "volumeAberto": 1}], position=[0.9, 0.5, 0.6]),
        obj("car-window-ref", "WindowRef", position=[0.9, 1.0, 0.3]),
        obj("car-window", "Window", [{"kind": "abrirvidro", "vidroposicao": "car-window-ref", "controle": "dash-window",
                                      "nivelmax": 0.6, "nivelmin": 0.1}], position=[0.9, 1.0, 0.3]),
        # The needle is the speed read-out: nothing writes a speed as text, so there is no
        # digital read-out for a dashboard text to repeat.
        obj("car-dashboard", "Dashboard", position=[0, 0.8, 1], children=[obj("car-needle", "Needle", rotation=[0, 0, 30])]),
        # The stereo plays once the player switches it on (the dashboard's volumecamera).
        obj("car-sound-system", "SoundSystem", [
            {"kind": "SoundSource", "clip": "music_loop", "loop": True, "volume": 0.4},
            {"kind": "SomGraveObj", "speaker": "car-cone", "audiu": "car-sound-system", "excursion": 0.01}],
            position=[0, 0.6, -1.8], children=[obj("car-cone", "Cone")]),
        obj("car-cam-chase", "ChaseCamera", [{"kind": "Camera", "depth": 0}], position=[0, 2.5, -6], rotation=[10, 0, 0]),
        obj("car-cam-cockpit", "CockpitCamera", [{"kind": "Camera", "depth": 0, "nearClip": 0.05}],
            active=False, position=[-0.4, 1.1, 0.2]),
        obj("car-cam-side", "SideCamera", [{"kind": "Camera", "depth": 0}], active=False, position=[5, 1.5, 0], rotation=[0, -90, 0]),
    ] + car_sounds("car") + scrape("car", [0, 0.2, 0], [1.6, 0.1, 3.8])
    components.append({"kind": "SomDoCarro", "motor": "car-engine-sound", "pneus": "car-tyres-sound",
                       "batida": "car-crash-sound", "buzina": "car-horn-sound"})
    return components, children


def dashboard():
    """The driver's controls for the car, on screen while the player sits in it (vehicle_controls)."""
    return obj("dashboard", "Dashboard", children=[
        obj("dash-speed", "Speed", [{"kind": "TextLabel", "text": "0 km/h"}]),
        indicators("dash-indicators", "car-indicators"),
        headlight_switch("dash-headlights", "car-headlights"),
        button("dash-door-left", "DoorLeft", "Porta E"),
        button("dash-door-right", "DoorRight", "Porta D"),
        obj("dash-window", "Window", [{"kind": "Slider", "value": 0.6}]),
        button("dash-camera", "Camera", "Câmera", [("player", "TrocaCam.TrocarCam")], arg=1),
        obj("dash-volume", "Volume", [{"kind": "Slider", "minValue": 0, "maxValue": 1, "value": 1},
                                      {"kind": "volumecamera", "slidervolumec1": "dash-volume", "som": "car-sound-system",
                                       "botao": "dash-stereo"}]),
        button("dash-stereo", "Stereo", "Rádio", [("dash-volume", "volumecamera.LigarDesligar")]),
        button("dash-horn", "Horn", "Buzina", [("player", "SomDoCarro.Buzinar")]),
    ])


def make_rideable(moto, xz, stand_in):
    """The parked motorbike becomes the physics kit's motorbike: it stands on its wheels and
    takes the rider's input only while its engine runs."""
    backpack, delivery = stand_in["children"]
    moto["components"][0] = {"kind": "Rigidbody", "mass": 180}
    moto["components"][1:1] = [
        {"kind": "BoxCollider", "size": [0.5, 0.8, 1.8], "center": [0, 0.1, 0]},
        {"kind": "VehicleController", "motorbike": True, "inputEnabled": False, "keyboardInput": True,
         "motorForce": 1800, "brakeForce": 2500, "topSpeed": 120, "maxSteerAngle": 35, "grip": 7,
         "speedText": "moto-speed", "driver": "rider"},
    ]
    moto["components"] += [
        {"kind": "Descerdamoto", "velocimetro": "moto", "personagem": "person", "personagemmoto": "rider",
         "cenaperson": "walking", "cameramoto": "moto-camera", "canvasmoto": "moto-ui", "macacomoto": "moto-stand",
         "cuboposicaopersonagem": "moto-get-off-spot", "botaosair": "moto-get-off"},
        # One engine sound, started by the engine button and tuned to the revs by SomDoCarro.
        {"kind": "ligardesligarmoto", "audio1": "moto-engine1", "audio2": "moto-engine1", "audio3": "moto-engine1",
         "ligarmotoaudio": "moto-start-sound", "moto": "moto", "botao": "moto-engine-button"},
        {"kind": "VELOCIMETRO", "ponteiroeixoz": "moto-needle"},
        # The engine button starts and stops the engine's sound; its pitch and level follow the
        # revs of a single's short gears.
        {"kind": "SomDoCarro", "motor": "moto-engine1", "chave": True, "marchas": 5, "rotacaoMarchaLenta": 1300,
         "rotacaoMaxima": 9000, "rotacaoDoSom": 1800, "volumeMotor": 0.7,
         "pneus": "moto-tyres-sound", "batida": "moto-crash-sound", "buzina": "moto-horn-sound"},
    ]
    moto["layer"] = MOTO_LAYER
    moto["position"] = [xz[0], 0.5, xz[1]]
    moto["rotation"] = [0, 90, 0]
    wheels = by_id(moto["children"], "moto-wheels")["children"]
    for wheel, z in zip(wheels, (0.7, -0.7)):
        wheel["position"] = [0, -0.1, z]
        wheel["components"][0]["radius"] = 0.3

    def engine(i):
        return obj(f"moto-engine{i}", f"Engine{i}", [
            {"kind": "SoundSource", "clip": "motor", "loop": True, "playOnAwake": True}], active=False)
    get_on = obj("moto-get-on", "GetOn", active=False, children=[
        button("moto-get-on-button", "GetOn", "Subir", [("moto", "Descerdamoto.entrarmoto")]),
        button("moto-get-on-close", "Close", "Fechar")])
    moto["children"] += [
        obj("rider", "Rider", active=False, children=worn_items("rider", backpack, delivery)),
        obj("moto-stand", "Stand", position=[0.3, -0.3, -0.3]),
        # Above the car's cameras, which stay on while the rider is out on the motorbike.
        obj("moto-camera", "Camera", [{"kind": "Camera", "depth": 1}], active=False, position=[0, 1.6, -3.5]),
        obj("moto-get-off-spot", "GetOffSpot", position=[-1.2, -0.5, 0], rotation=[0, -90, 0]),
        obj("moto-sounds", "Sounds", children=[
            obj("moto-start-sound", "Start", [{"kind": "SoundSource", "clip": "engine_start"}]),
            engine(1)] + car_sounds("moto", engine=False)),
        obj("moto-indicators", "Indicators", [blinker("moto-indicator-switch", ["moto-flare-RF", "moto-flare-RR"],
                                                      ["moto-flare-LF", "moto-flare-LR"])], children=[
            flare("moto-flare-RF", "RightFront", [0.25, 0.3, 0.9], AMBER), flare("moto-flare-RR", "RightRear", [0.2, 0.2, -0.9], AMBER),
            flare("moto-flare-LF", "LeftFront", [-0.25, 0.3, 0.9], AMBER), flare("moto-flare-LR", "LeftRear", [-0.2, 0.2, -0.9], AMBER)]),
        obj("moto-headlight", "Headlight", active=False, children=[lamp("moto-lamp", "Lamp", [0, 0.4, 0.9])]),
        obj("moto-dashboard", "Dashboard", position=[0, 0.5, 0.6], children=[obj("moto-needle", "Needle", rotation=[0, 0, 30])]),
        # Shows the get-on button while the walking character stands by the bike, wherever it is parked.
        obj("moto-get-on-zone", "GetOnZone", [
            {"kind": "BoxCollider", "isTrigger": True, "size": [4, 3, 4]},
            {"kind": "chamarcanvas", "Canvas1": "moto-get-on", "nometag": "Person", "desativaracanvas": "moto-get-on-close"}],
            children=[get_on]),
    ] + scrape("moto", [0, -0.3, 0], [0.3, 0.1, 1.2])


def make_enterable(player):
    """The player gets in and out of the car as they get on and off the motorbike: a get-in zone by
    the driver's door shows the get-in button to the walking character, and the get-out button
    shows while the car is nearly still. The car takes the driver's input only while the driver
    sits in it; on foot it stands on its brakes."""
    by_kind(player["components"], "VehicleController").update(driver="car-driver", speedText="dash-speed")
    player["components"].append(
        {"kind": "Descerdamoto", "velocimetro": "player", "personagem": "person", "personagemmoto": "car-driver",
         "cenaperson": "walking", "cameramoto": "car-seat", "canvasmoto": "car-ui", "macacomoto": "car-parked",
         "cuboposicaopersonagem": "car-get-out-spot", "botaosair": "car-get-out"})
    get_in = obj("car-get-in", "GetIn", active=False, children=[
        button("car-get-in-button", "GetIn", "Entrar", [("player", "Descerdamoto.entrarmoto")]),
        button("car-get-in-close", "Close", "Fechar")])
    player["children"] += [
        obj("car-driver", "Driver", active=False),
        obj("car-seat", "Seat", active=False),
        obj("car-parked", "Parked"),
        obj("car-get-out-spot", "GetOutSpot", position=[-1.8, 0, 0.3], rotation=[0, -90, 0]),
        obj("car-get-in-zone", "GetInZone", [
            {"kind": "BoxCollider", "isTrigger": True, "size": [3, 3, 3], "center": [-1.8, 1, 0.3]},
            {"kind": "chamarcanvas", "Canvas1": "car-get-in", "nometag": "Person", "desativaracanvas": "car-get-in-close"}],
            children=[get_in]),
    ]


def truck_controls():
    """The gas truck's: its speed, shown while the player drives it."""
    return obj("truck-ui", "TruckUI", active=False, children=[obj("truck-speed", "Speed", [{"kind": "TextLabel", "text": "0 km/h"}])])


def vehicle_controls():
    """Shows the controls of the vehicle the player is in or on and hides the others': the car's
    dashboard and get-out button, the motorbike's, the gas truck's; none on foot."""
    return obj("vehicle-controls", "VehicleControls", [{
        "kind": "ControlesDoVeiculo", "veiculos": ["player", "player", "moto", "gas-truck"],
        "paineis": ["dashboard", "car-ui", "moto-ui", "truck-ui"]}])


def first_minute_guide():
    """The guide of a new save, at the top of the screen until a first job is taken."""
    return obj("guide", "Guide", [{
        "kind": "GuiaInicial", "painel": "guide", "texto": "guide-text", "entrar": "car-get-in", "controles": "vehicle-controls",
        "celular": "phone", "trabalhos": ["phone-deliveries", "phone-ride", "board-accept", "gas-work"], "pular": "guide-skip"}],
        children=[obj("guide-text", "Text", [{"kind": "TextLabel", "text": ""}]),
                  button("guide-skip", "Skip", "Pular")])


def moto_controls():
    """The rider's controls, shown while riding."""
    return obj("moto-ui", "MotoUI", active=False, children=[
        button("moto-get-off", "GetOff", "Descer", [("moto", "Descerdamoto.sairmoto")]),
        obj("moto-speed", "Speed", [{"kind": "TextLabel", "text": "0 km/h"}]),
        button("moto-engine-button", "Engine", "Ligar", [("moto", "ligardesligarmoto.LDmoto")]),
        indicators("moto-indicator-switch", "moto-indicators"),
        headlight_switch("moto-headlight-switch", "moto-headlight"),
        button("moto-horn", "Horn", "Buzina", [("moto", "SomDoCarro.Buzinar")]),
    ])


NET_LAYERS = (12, 13)      # the car's net and the motorbike's, each blind to the other vehicle


def safety_nets(start, moto_xz, person_xz, extent):
    """Two wide zones under the town. Whatever enters a zone, the zone puts back its own vehicle
    (a motorbike entering moves the zone's vehicle too), so each net sits on a layer that meets
    only its own vehicle and the walking character: a falling motorbike passes the car's net
    and is caught by its own, and the parked car stays where it was. physics_for_nets gives the
    scene the layer pairs that keep them apart."""
    (x0, z0), (x1, z1) = extent
    size = [x1 - x0 + 200, 10, z1 - z0 + 200]
    centre = [(x0 + x1) / 2, (z0 + z1) / 2]

    def net(id_, name, depth, vehicle, vehicle_spot, layer):
        return obj(id_, name, [
            {"kind": "BoxCollider", "isTrigger": True, "size": size},
            {"kind": "scriptpersonagemfora", "person": "person", "carro": vehicle,
             "localirperson": "home-person", "localircarro": vehicle_spot}], layer=layer, position=[centre[0], depth, centre[1]])
    return obj("safety", "Safety", children=[
        obj("home-car", "CarHome", position=[start[0], 0, start[1]], rotation=[0, 90, 0]),
        obj("home-moto", "MotoHome", position=[moto_xz[0], 0.5, moto_xz[1]], rotation=[0, 90, 0]),
        obj("home-person", "PersonHome", position=[person_xz[0], 0, person_xz[1]], rotation=[0, 90, 0]),
        net("net-car", "CarNet", NET_DEPTHS[0], "player", "home-car", NET_LAYERS[0]),
        net("net-moto", "MotoNet", NET_DEPTHS[1], "moto", "home-moto", NET_LAYERS[1]),
    ])


def physics_for_nets(physics, car_layer):
    """The car's net does not meet the motorbike, the motorbike's net does not meet the car."""
    pairs = physics.setdefault("ignoreCollisions", [])
    pairs += [[NET_LAYERS[0], MOTO_LAYER], [NET_LAYERS[1], car_layer]]


def ground(extent):
    """The land under the town, below the roads' level; it carries no road tag."""
    (x0, z0), (x1, z1) = extent
    return obj("ground", "Ground", [{"kind": "BoxCollider", "size": [x1 - x0, 1, z1 - z0]}],
               position=[(x0 + x1) / 2, GROUND_TOP - 0.5, (z0 + z1) / 2])


def materials():
    out = {m: {"shader": "Standard", "mainTexture": f"character/{m}-0"} for m in OUTFIT_MATERIALS.values()}
    out.update({m: {"shader": "Standard", "mainTexture": f"character/{m}-0"} for m in ("look-shirt", "look-shorts")})
    return out


def furnish(scene, start, clothing, appearance, zone, extent):
    """Puts the people and gadgets into the town scene: start is the player's start, clothing and
    appearance the two shops' sidewalk spots, zone make_town's interaction_zone, extent the
    town's corners ((x0, z0), (x1, z1))."""
    objects = scene["objects"]
    player, moto = by_id(objects, "player"), by_id(objects, "moto")
    # The job scene's stand-in figures carry the delivery job's backpacks; the real ones take them.
    stand_ins = {c["id"]: c for c in player["children"] if c["id"] in ("rider", "walker")}
    player["children"] = [c for c in player["children"] if c["id"] not in stand_ins]
    components, children = car_gadgets()
    player["components"] += components
    player["children"] += children

    moto_xz = (start[0] + MOTO_SPOT[0], start[1] + MOTO_SPOT[1])
    person_xz = (start[0] + PERSON_SPOT[0], start[1] + PERSON_SPOT[1])
    make_rideable(moto, moto_xz, stand_ins["rider"])
    walking = obj("walking", "Walking", children=[person(person_xz, stand_ins["walker"])])
    objects[objects.index(by_id(objects, "person"))] = walking
    objects += [ground(extent), safety_nets(start, moto_xz, person_xz, extent)]
    physics_for_nets(scene["physics"], player["layer"])

    shops = by_id(objects, "shops")["children"]
    store = by_id(shops, "shop-clothing")
    store["components"] = [clothing_store()]
    shop = by_id(shops, "shop-appearance")
    shop["components"] = [appearance_shop()]
    shop["children"] = [mannequin()]
    by_id(objects, "zones")["children"] += [
        zone("zone-clothing", "ClothingStore", clothing, clothing_panel(), size=6, who="Person"),
        zone("zone-appearance", "AppearanceShop", appearance, appearance_panel(), size=6, who="Person"),
    ]
    by_id(objects, "ui")["children"] += [dashboard(), moto_controls(), obj("car-ui", "CarUI", active=False, children=[
        button("car-get-out", "GetOut", "Sair do carro", [("player", "Descerdamoto.sairmoto")])]),
        truck_controls(), vehicle_controls(), first_minute_guide()]
    truck = by_id(by_id(objects, "gas-truck-scene")["children"], "gas-truck")
    by_kind(truck["components"], "VehicleController")["speedText"] = "truck-speed"
    make_enterable(player)
    scene["materials"].update(materials())
