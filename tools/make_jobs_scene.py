#!/usr/bin/env python3
"""Writes tests/scenes/jobs.json: every job (freight, motorbike deliveries, ride-hailing, gas),
the leisure trailer with fifteen cars, and the five tow menus, with their places laid out on a
grid so that every place has its own position and heading. Panels start hidden; the jobs'
interaction zones are trigger boxes the player's kinematic body enters."""
import pathlib

from scene_objects import button, label, obj, write_scene

FREIGHT_FETCH = ["Serraria Boa Vista", "Cerâmica do Vale", "Fazenda Santa Luzia", "Pedreira Norte", "Armazém do Porto"]
FREIGHT_DELIVER = ["Mercado Central", "Obra da Praça", "Cooperativa", "Posto Estrada Velha", "Feira do Sábado"]
FREIGHT_PAY = [1200, 1500, 1800, 2500, 3200]
CARS = 15  # every car the showroom sells


def place(id_, name, x, z, heading=0.0):
    return obj(id_, name, position=[x, 0, z], rotation=[0, heading, 0])


def places(prefix, name, count, x0, z0):
    """count places on rows of ten, 10 m apart, each with its own heading."""
    return [place(f"{prefix}{i}", f"{name}{i}", x0 + 10 * (i % 10), z0 + 10 * (i // 10), (37 * i) % 360)
            for i in range(count)]


def zone(id_, name, active=True, position=(0, 0, 0)):
    return obj(id_, name, [{"kind": "BoxCollider", "isTrigger": True, "size": [4, 4, 4]}],
               active=active, position=list(position))


def phone_buttons():
    """The phone with its job buttons and its GPS button, each group under its heading."""
    return obj("phone", "Phone", children=[
        label("phone-jobs-title", "JobsTitle", "Trabalhos"),
        button("phone-deliveries", "Deliveries", "Entregas", [("jobs-moto", "Trabalhomoto.buscartrabalho"), ("jobs-moto", "Trabalhomoto.trabalharcelular")]),
        button("phone-ride", "RideHailing", "Corridas", [("jobs-ride", "UBRETAXI.buscartrabalho"), ("jobs-ride", "UBRETAXI.trabalharcelular")]),
        button("phone-stop-deliveries", "StopDeliveries", "Parar entregas", [("jobs-moto", "Trabalhomoto.cancelartrabalho")]),
        button("phone-stop-ride", "StopRide", "Parar corridas", [("jobs-ride", "UBRETAXI.parardetrabalhar")]),
        button("phone-stop-gas", "StopGas", "Parar gás", [("jobs-gas", "trabalhogas.cancelartrabalho")]),
        label("phone-gps-title", "GpsTitle", "GPS"),
        # Back on to the last place the GPS was sent to.
        button("phone-gps", "GPS", "Último destino"),
    ])


def objective(jogador, names):
    """The HUD's objective line and completion notice (both hidden until a job shows them) and the
    component that writes them; names: the place names per job list (lugaresbuscarmoto,
    lugaresentregamoto, lugarescorridas, lugaresgas, deposito)."""
    comp = dict({"kind": "ObjetivoTrabalho", "texto": "job-objective", "aviso": "job-done", "jogador": jogador,
                 "frete": "jobs-freight", "entregas": "jobs-moto", "corridas": "jobs-ride", "gas": "jobs-gas"}, **names)
    return obj("jobs-objective", "Objective", [comp]), [label("job-objective", "Objective", active=False),
                                                         label("job-done", "JobDone", active=False)]


def showroom_stand_in():
    """An inactive showroom whose pick buttons set the current car."""
    return obj("showroom", "Showroom", [
        {"kind": "TextLabel", "text": ""},
        {"kind": "SelectionCar", "BotaoProximo": "showroom", "BotaoAnterior": "showroom", "Veiculos": ["showroom"],
         "BotoesComprar": ["showroom"] * 10, "DinheiroInsuficiente": ["showroom"] * 15, "DesejaComrpar": [],
         "painelbotoes": ["showroom"], "ValorCarros": [0] * 15, "BotaoComeçar": ["showroom"] * 10,
         "QuantidadeVeiculos": 0, "ValorVeiculos": "showroom"},
    ], active=False)


def player_parts():
    """What the jobs show and hide on the player: the job trailer and its loads, the rider's and
    the walker's backpacks, the passengers."""
    return [
        obj("job-trailer", "JobTrailer", active=False,
            children=[obj(f"job-load{i}", f"Load{i}", active=False) for i in range(5)]),
        obj("rider", "Rider", children=[
            obj("rider-backpack", "Backpack"), obj("rider-delivery-backpack", "DeliveryBackpack", active=False)]),
        obj("walker", "Walker", children=[
            obj("walker-backpack", "Backpack"), obj("walker-delivery-backpack", "DeliveryBackpack", active=False)]),
        obj("passengers", "Passengers", children=[obj(f"passenger{i}", f"Passenger{i}", active=False) for i in range(6)]),
    ]


def panel(id_, name, children, components=()):
    return obj(id_, name, components, children=children, active=False)


def ids(prefix, count):
    return [f"{prefix}{i}" for i in range(count)]


def freight():
    job = {
        "kind": "Trabalho",
        "localbuscarcarga": ids("freight-fetch", 5),
        "localentregarcarga": ids("freight-deliver", 5),
        "localdoscriptpegar": "marker-freight-fetch",
        "localdoscriptlevar": "marker-freight-deliver",
        "carretinha": "job-trailer",
        "cargas": ids("job-load", 5),
        "irtrabalhar": "board-accept",
        "pegarcarga": "pickup-take",
        "finalizarentrega": "delivery-finish",
        "mostrarbuscarcarga": "board-fetch",
        "mostrarlevarcarga": "board-deliver",
        "mostrarvalor": "board-pay",
        "ondevaibuscar": FREIGHT_FETCH,
        "ondevailevar": FREIGHT_DELIVER,
        "valoresfretes": FREIGHT_PAY,
        "cuboentrarempregos": "zone-board",
        "cubocompletarentrega": "zone-freight-delivery",
        "cuboengatar": "zone-freight-pickup",
        "CARRO": "player",
    }
    panels = [
        panel("ui-board", "JobBoard", [
            button("board-draw", "Draw", "Buscar trabalho", [("jobs-freight", "Trabalho.buscartrabalho")]),
            label("board-fetch", "Fetch", "—"), label("board-deliver", "Deliver", "—"), label("board-pay", "Pay", "—"),
            button("board-accept", "Accept", "Trabalhar"),
        ]),
        panel("ui-freight-pickup", "FreightPickUp", [button("pickup-take", "Take", "Pegar carga")]),
        panel("ui-freight-delivery", "FreightDelivery", [button("delivery-finish", "Finish", "Finalizar entrega")]),
    ]
    return job, panels


def trailer():
    comp = {
        "kind": "Carretinhaengateeoficina",
        "Cargas": ids("preview", 4),
        "Cameraoficina": "workshop-camera",
        "carretinhaloja": "shop-trailer",
        "canvascustomizar": "ui-customise",
        "cuboreceberengate": "zone-hitch",
        "indexcargas": 0,
        "quantidadecargas": 4,
        "carretinhas": [f"car{i}-trailer" for i in range(CARS)],
        "cargas0": [f"car{i}-load0" for i in range(CARS)],
        "cargas1": [f"car{i}-load1" for i in range(CARS)],
        "cargas2": [f"car{i}-load2" for i in range(CARS)],
        "DRVCameras": [f"car{i}-camera" for i in range(CARS)],
        "DRVCanvas": [f"car{i}-controls" for i in range(CARS)],
    }
    t = "workshop"
    ops = [("Previous", "Anterior", "<"), ("Next", "Proximo", ">"), ("Hitch", "Engatar", "Engatar"),
           ("Unhitch", "desengatar", "Desengatar"), ("Customise", "Customizar", "Customizar")]
    ui = [
        panel("ui-workshop", "Workshop",
              [button(f"workshop-{n.lower()}", n, lab, [(t, f"Carretinhaengateeoficina.{op}")]) for n, op, lab in ops]),
        panel("ui-customise", "Customise",
              [button("customise-leave", "Leave", "Sair", [(t, "Carretinhaengateeoficina.sairCustomizar")])]),
    ]
    world = obj(t, "Workshop", [comp], position=[-100, 0, 0], children=[
        obj("workshop-camera", "Camera", active=False),
        obj("shop-trailer", "ShopTrailer"),
        obj("previews", "Previews", children=[obj(f"preview{i}", f"Kind{i}", active=(i == 0)) for i in range(4)]),
    ])
    cars = obj("cars", "Cars", position=[-150, 0, 0], children=[
        obj(f"car{i}", f"Car{i}", position=[0, 0, 5 * i], children=[
            obj(f"car{i}-camera", "Camera"),
            obj(f"car{i}-controls", "Controls"),
            obj(f"car{i}-trailer", "Trailer", active=False,
                children=[obj(f"car{i}-load{k}", f"Load{k}", active=False) for k in range(3)]),
        ]) for i in range(CARS)
    ])
    return world, cars, ui


def moto():
    comp = {
        "kind": "Trabalhomoto",
        "localirgps": "marker-moto",
        "buscartrabalhoposicao": ids("moto-pickup", 2),
        "mochilaentregapersonagemmoto": "rider-delivery-backpack",
        "mochilaentregapersonagem": "walker-delivery-backpack",
        "mochilapersonmoto": "rider-backpack",
        "mochilaperson": "walker-backpack",
        "locaisentregar": ids("moto-place", 50),
        "cuboentrega": "zone-moto-delivery",
        "cubotrabalhar": "zone-moto-pickup",
        "valorentregas": 150,
        "botaotrabalharcelular": "phone-deliveries",
        "mototaxicel": "phone-ride",
        "gpscel": "phone-gps",
    }
    t = "jobs-moto"
    ui = [
        panel("ui-moto-pickup", "MotoPickUp", [button("moto-take", "Take", "Pegar pedido", [(t, "Trabalhomoto.trabalhar")])]),
        panel("ui-moto-delivery", "MotoDelivery",
              [button("moto-complete", "Complete", "Entregar", [(t, "Trabalhomoto.completarecontinuarentregando")])]),
    ]
    return comp, ui


def ride():
    comp = {
        "kind": "UBRETAXI",
        "locaisentregas": ids("ride-place", 42),
        "clientesempe": ids("waiting", 6),
        "clientesmotoecarro": ids("passenger", 6),
        "cuboentregarcliente": "zone-ride-dropoff",
        "cubopegarcliente": "zone-ride-pickup",
        "cubogps": "marker-ride",
        "botaotrabalharcelular": "phone-ride",
        "recompensalitecoins": 400,
        "canvaspegarcliente": "ui-ride-pickup",
        "canvasentregarcliente": "ui-ride-dropoff",
        "moto": True,
        "gpscelular": "phone-gps",
        "entregacelular": "phone-deliveries",
    }
    t = "jobs-ride"
    ui = [
        panel("ui-ride-pickup", "RidePickUp", [button("ride-pick", "Pick", "Embarcar", [(t, "UBRETAXI.pegarcliente")])]),
        panel("ui-ride-dropoff", "RideDropOff",
              [button("ride-drop", "Drop", "Desembarcar", [(t, "UBRETAXI.entregaretrabalhar")])]),
    ]
    return comp, ui


def gas():
    comp = {
        "kind": "trabalhogas",
        "cenasaveirogaz": "gas-truck-scene",
        "carro": "gas-truck",
        "camerasaveiro": "gas-truck-camera",
        "posicaoinicialcarro": "gas-depot",
        "botijoes": ids("cylinder", 6),
        "lugaresentrega": ids("gas-place", 41),
        "localirgps": "marker-gas",
        "cubopegarmaiscarga": "zone-gas-depot",
        "cubodaentrega": "zone-gas-delivery",
        "valorporentrega": 90,
        "canvasentregasconcluidas": "ui-gas-done",
        "camerasdrv": [f"car{i}-camera" for i in range(CARS)],
        "cenas": [f"car{i}" for i in range(CARS)],
    }
    t = "jobs-gas"
    ui = [
        panel("ui-gas-depot", "GasDepot", [button("gas-work", "Work", "Trabalhar", [(t, "trabalhogas.trabalhar")])]),
        panel("ui-gas-delivery", "GasDelivery", [button("gas-deliver", "Deliver", "Entregar", [(t, "trabalhogas.proximaentrega")])]),
        panel("ui-gas-done", "GasDone", [button("gas-reload", "Reload", "Pegar mais carga", [(t, "trabalhogas.pegarmaiscarga")])]),
    ]
    truck = obj("gas-truck-scene", "GasTruck", active=False, children=[
        obj("gas-truck", "Truck", position=[300, 0, 0], children=[obj(f"cylinder{i}", f"Cylinder{i}", active=False) for i in range(6)]),
        obj("gas-truck-camera", "Camera", active=False),
    ])
    return comp, ui, truck


def tows():
    local = {"kind": "guincholocal", "cubosposicoes": ids("tow-local", 9), "valores": [100 * (i + 1) for i in range(9)]}
    fixed = {
        "kind": "guincho",
        "posiinicial": [5, 0, -40], "rotacaoinicial": [0, 90, 0], "valorguincho": 500,
        "posiiniciale": [60, 1, -40], "rotacaoiniciale": [10, 180, 5], "valorguinchoe": 750.5,
        "posiinicialg": [-60, 0, -45], "rotacaoinicialg": [0, 270, 30], "valorguinchog": 300,
    }
    player_comps = [
        {"kind": "Rigidbody", "isKinematic": True, "useGravity": False},
        {"kind": "BoxCollider", "size": [2, 1.5, 4]},
        fixed,
        local,
    ]
    # The tows' buttons say where they go, in the player's words.
    fixed_tows = [("Start", "Início", "Setguinchar"), ("Job", "Empregos", "Setemprego"), ("Fuel", "Posto", "Setgasolina")]
    ui = [
        panel("ui-tow", "Tow", [button(f"tow-{n.lower()}", n, text, [("player", f"guincho.{op}")]) for n, text, op in fixed_tows]),
        panel("ui-tow-local", "TowLocal",
              [button(f"tow-local-go{i}", f"Go{i}", f"Ponto {i + 1}", [("player", f"guincholocal.destino{i}")]) for i in range(9)]),
        panel("tow-free", "TowFree",
              [button(f"tow-free-go{i}", f"Go{i}", f"Grátis {i + 1}", [("tow-free", f"guincho2.destino{i}")]) for i in range(5)],
              [{"kind": "guincho2", "player": "player", "cubos": ids("tow-free-place", 5)}]),
        panel("ui-tow-hold", "TowHold",
              [button(f"tow-hold-go{i}", f"Go{i}", f"Vaga {i + 1}", [("ui-tow-hold", f"guinchar.destino{i}")]) for i in range(5)],
              [{"kind": "guinchar", "player": "player", "cubos": ids("tow-hold-place", 5)}]),
        panel("ui-tow-moto", "TowMoto", [
            button("tow-moto-station", "Station", "Posto", [("ui-tow-moto", "guinchomoto.irposto")]),
            button("tow-moto-home", "Home", "Casa", [("ui-tow-moto", "guinchomoto.ircasa")]),
        ], [{"kind": "guinchomoto", "player": "player", "posicaoposto": "tow-station", "posicaocasaicicial": "tow-home"}]),
    ]
    world = obj("tow-places", "Tow", children=[
        obj("tow-local-places", "Local", children=places("tow-local", "Local", 9, -40, -80)),
        obj("tow-free-places", "Free", children=places("tow-free-place", "Free", 5, 60, -80)),
        obj("tow-hold-places", "Hold", children=places("tow-hold-place", "Hold", 5, 60, -100)),
        place("tow-station", "Station", -20, -120, 90),
        place("tow-home", "Home", 20, -120, 180),
    ])
    return player_comps, ui, world


def main(root=pathlib.Path(__file__).resolve().parent.parent):
    """Writes the scene under root (the checkout unless told)."""
    freight_job, freight_ui = freight()
    workshop, cars, trailer_ui = trailer()
    moto_job, moto_ui = moto()
    ride_job, ride_ui = ride()
    gas_job, gas_ui, truck = gas()
    player_comps, tow_ui, tow_world = tows()

    player = obj("player", "Player", player_comps, tag="Player", children=player_parts())
    goal, goal_ui = objective(["player"], {
        "lugaresbuscarmoto": ["Pizzaria", "Lanchonete"], "lugaresentregamoto": [f"Casa {i}" for i in range(50)],
        "lugarescorridas": [f"Ponto {i}" for i in range(42)], "lugaresgas": [f"Cliente {i}" for i in range(41)],
        "deposito": "Depósito"})
    phone = phone_buttons()
    showroom = showroom_stand_in()
    pick = obj("pick", "PickCar", children=[
        button(f"pick{i}", f"Car{i}", f"Car{i}", [("showroom", f"SelectionCar.selecao{i}")]) for i in range(CARS)])

    scene = {
        "scene": "jobs",
        "buildIndex": 2,
        "objects": [
            obj("data", "GameData", [{"kind": "DataGame"}], tag="DATA"),
            player,
            obj("jobs", "Jobs", children=[
                obj("jobs-freight", "Freight", [freight_job]),
                obj("jobs-moto", "Moto", [moto_job]),
                obj("jobs-ride", "RideHailing", [ride_job]),
                obj("jobs-gas", "Gas", [gas_job]),
                goal,
            ]),
            obj("places", "Places", children=[
                obj("freight-places", "Freight", children=places("freight-fetch", "Fetch", 5, 0, 100)
                    + places("freight-deliver", "Deliver", 5, 0, 120)),
                obj("moto-places", "Moto", children=places("moto-pickup", "PickUp", 2, 200, 0)
                    + places("moto-place", "Place", 50, 200, 20)),
                obj("ride-places", "Ride", children=places("ride-place", "Place", 42, 400, 0)),
                obj("gas-places", "Gas", children=[place("gas-depot", "Depot", 600, -10, 45)]
                    + places("gas-place", "Place", 41, 600, 0)),
            ]),
            obj("markers", "Markers", children=[
                obj("marker-freight-fetch", "FreightFetch", active=False),
                obj("marker-freight-deliver", "FreightDeliver", active=False),
                obj("marker-moto", "Moto", active=False), obj("marker-ride", "Ride", active=False),
                obj("marker-gas", "Gas", active=False),
            ]),
            obj("zones", "Zones", children=[
                zone("zone-board", "JobBoard", position=(0, 0, 80)),
                zone("zone-freight-pickup", "FreightPickUp", active=False),
                zone("zone-freight-delivery", "FreightDelivery", active=False),
                zone("zone-hitch", "Hitch", position=(-100, 0, 0)),
                zone("zone-moto-pickup", "MotoPickUp", active=False),
                zone("zone-moto-delivery", "MotoDelivery", active=False),
                zone("zone-ride-pickup", "RidePickUp", active=False),
                zone("zone-ride-dropoff", "RideDropOff", active=False),
                zone("zone-gas-depot", "GasDepot", position=(600, 0, -10)),
                zone("zone-gas-delivery", "GasDelivery", active=False),
            ]),
            obj("people", "People", children=[obj(f"waiting{i}", f"Waiting{i}", active=False) for i in range(6)]),
            workshop,
            cars,
            truck,
            tow_world,
            showroom,
            obj("ui", "UI", children=[
                obj("money", "Money", [
                    {"kind": "TextLabel", "text": "0"},
                    {"kind": "Dinheiro", "MoneyUI": "money", "cordodinheiro": [1, 1, 1, 1], "cordinheironegativo": [1, 0, 0, 1]},
                ]),
                phone, pick,
            ] + goal_ui + freight_ui + trailer_ui + moto_ui + ride_ui + gas_ui + tow_ui),
        ],
    }
    write_scene(scene, root / "tests" / "scenes" / "jobs.json")


if __name__ == "__main__":
    main()
