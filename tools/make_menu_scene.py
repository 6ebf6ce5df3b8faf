#!/usr/bin/env python3
"""Writes scenes/menu.json, the main menu: play, the quality presets (the current one ticked), the
links behind the connectivity gate, the advert buttons and quit."""
import pathlib

from scene_objects import button, label, obj, write_scene

# The links' buttons: object name, label, the Webfacenew operation they open.
LINKS = [
    ("link-social", "Social", "Rede social", "FACEBOOK"),
    ("link-videos", "Videos", "Vídeos", "YOUTUBE"),
    ("link-photos", "Photos", "Fotos", "INSTAGRAM"),
    ("link-group", "Group", "Grupo", "GPWHATS"),
    ("link-skinbase", "SkinBase", "Base das skins", "BASESKINS"),
    ("link-support", "Support", "Suporte", "SUPORTEVORK"),
    ("link-skins", "Skins", "Skins", "SITESKINS"),
]
# Graficos1 ... Graficos6, lowest quality first.
QUALITY_LABELS = ["Muito baixo", "Baixo", "Médio", "Alto", "Muito alto", "Ultra"]
# The scene the play button opens.
FIRST_SCENE = "showroom"


def build():
    links = [button(id_, name, text, [("connectivity", f"Webfacenew.{op}")]) for id_, name, text, op in LINKS]
    quality = [button(f"quality{n}", f"Graficos{n}", text, [("ui", f"graficos2.Graficos{n}")])
               for n, text in enumerate(QUALITY_LABELS, start=1)]
    return {
        "scene": "menu",
        "buildIndex": 0,
        "comment": "Written by tools/make_menu_scene.py; edit that, not this.",
        # The menu's sky stays in the early afternoon whatever the hour of the town.
        "materials": {"sky": {"shader": "Skybox/Panoramic", "floats": {"_Rotation": 0, "_TimeOfDay": 13}}},
        "objects": [
            obj("data", "GameData", [{"kind": "DataGame"}], tag="DATA"),
            obj("ads", "AdManager", [{"kind": "AdManager", "useBanner": True, "disableAds": False}]),
            obj("sky", "Sky", [{"kind": "Skybox", "material": "sky"}, {"kind": "GameManagers", "skyboxspeed": 1.5}]),
            # The gate's buttons are its own child so that they survive scene loads with it.
            obj("connectivity", "Connectivity", [{"kind": "CheckConnection", "Botoes": "links"}, {"kind": "Webfacenew"}],
                children=[obj("links", "Links", children=links)]),
            obj("ui", "UI", [{"kind": "Menu"}, {"kind": "ApplicationManager"}, {"kind": "graficos2", "botoes": [f"quality{n}" for n in range(1, 7)]}, {"kind": "ControlAd"}],
                children=[
                    label("title", "Title", "Vilarejo"),
                    obj("money", "Money", [
                        {"kind": "TextLabel", "text": "0"},
                        {"kind": "Dinheiro", "MoneyUI": "money",
                         "cordodinheiro": [0.2, 0.9, 0.3, 1], "cordinheironegativo": [0.9, 0.2, 0.2, 1]},
                    ]),
                    button("play", "Play", "Jogar", [("ui", "Menu.ChangeScene")], arg=FIRST_SCENE),
                    obj("quality", "Quality", children=quality),
                    obj("advert-buttons", "Adverts", children=[
                        button("interstitial", "Interstitial", "Anúncio", [("ui", "ControlAd.InterCaller")]),
                        button("rewarded", "Rewarded", "Ganhe 300", [("ui", "ControlAd.PremioCaller")], arg=1.0),
                        button("inspector", "Inspector", "Inspetor de anúncios", [("ads", "AdManager.OpenAdInspector")]),
                    ]),
                    button("quit", "Quit", "Sair", [("ui", "ApplicationManager.Quit")]),
                ]),
        ],
        "templates": [],
    }


def write(scene, out):
    write_scene(scene, out / "scenes" / "menu.json")


if __name__ == "__main__":
    write(build(), pathlib.Path(__file__).resolve().parent.parent)
