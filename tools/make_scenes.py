#!/usr/bin/env python3
"""Writes the game's default scenes, scenes/menu.json, scenes/showroom.json and
scenes/cidade.json, with docs/town.png, the town's map, tests/scenes/feel.json, the
town's fifteen cars on a test ground for the feel scenarios, and the test scenes of the pieces
the town is built from (tests/scenes/jobs.json, workshop.json and traffic.json). Deterministic: the same files every
run. `--out DIR` writes them under DIR instead (DIR/scenes/..., DIR/docs/town.png), which the
test compares with the committed ones.

The game's flow runs menu -> showroom -> cidade: the menu's play button opens the showroom,
a showroom start button picks its car and opens the town, and the town's home panel leads
back to the showroom."""
import argparse
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import make_feel_scene as feel  # noqa: E402
import make_menu_scene as menu  # noqa: E402
import make_showroom_scene as showroom  # noqa: E402
import make_town as town_scene  # noqa: E402
import ui_layout  # noqa: E402
from scene_objects import button, find, write_scene  # noqa: E402

# The scene the town's home panel leads back to.
SHOWROOM = "showroom"
MENU = "menu"


def town():
    """The town with its way back to the showroom: a scene change on the UI and a button
    beside the home panel's car picks."""
    scene = town_scene.build()
    ui = find(scene["objects"], "ui")
    ui["components"].append({"kind": "Menu"})
    find(scene["objects"], "ui-pick")["children"].append(
        button("pick-showroom", "Showroom", "Concessionária", [("ui", "Menu.ChangeScene")], arg=SHOWROOM))
    # The pause button, the way back to the main menu (the pause menu binds it to itself: back to
    # the menu, or quit); the progress is in the store, so the town comes back as it was left.
    ui["children"].append(button("pause", "Pause", "Menu", [("ui", "Menu.ChangeScene")], arg=MENU))
    town_scene.check_unique_ids(scene)
    return scene


def lay_out_town_additions(scene):
    """Screen places for what the town gained after its layout was drawn up, in the layout's own
    terms: the pause button's way back to the menu under the advert buttons, the car's get-out button
    where the motorbike's controls go (the two are never shown together), and the get-in panel
    in the zones' slot."""
    L, box, H = ui_layout.Layouts(), ui_layout.box, ui_layout.H
    L.put("UI/Pause", box(16, 64 + 2 * (H + ui_layout.GAP), 180, H))
    L.put("UI/CarUI", dict(anchor=[0, 1, 1, 1], offset=[0, -106, 0, -106 + H]))
    L.put("UI/CarUI/GetOut", box(16, 0, 160, H))
    objs = dict(ui_layout.walk(scene["objects"]))
    L.column_panel("Player/GetInZone/GetIn", objs["Player/GetInZone/GetIn"], ui_layout.SLOT_X, ui_layout.SLOT_Y, ui_layout.SLOT_W)
    return ui_layout.apply(scene, L.by_path)


def write_town(scene, out):
    write_scene(scene, out / "scenes" / "cidade.json")
    picture = out / "docs" / "town.png"
    picture.parent.mkdir(parents=True, exist_ok=True)
    picture.write_bytes(town_scene.draw_map(scene))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", type=pathlib.Path, default=pathlib.Path(__file__).resolve().parent.parent)
    out = parser.parse_args().out
    menu.write(ui_layout.menu(menu.build()), out)
    showroom.write(ui_layout.add_pause_menu(ui_layout.showroom(showroom.build()), MENU), out)
    write_town(ui_layout.add_pause_menu(lay_out_town_additions(ui_layout.town(town())), MENU), out)
    # The cars of the feel scenarios are the town's, built the same way.
    write_scene(feel.build(), out / "tests" / "scenes" / "feel.json")
    # The test scenes of the town's pieces, so that the check of committed scenes covers them.
    town_scene.jobs.main(out)
    town_scene.workshop.main(out)
    town_scene.traffic.main(out)


if __name__ == "__main__":
    main()
