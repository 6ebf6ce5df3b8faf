#!/usr/bin/env python3
"""Writes tests/scenarios/town_gps_to_*.vsc: from the town's start on a fresh save, the player
walks to the car (or the motorbike, or stays on foot), asks the phone's GPS for one destination,
and goes there following only the route the GPS draws (tools/gps_driver.py), until the GPS
switches itself off on arrival; the arrival notice names the place, and the player stands in
the place's zone with its panel open. One scenario per destination of the phone's GPS panel.
Only `walk` and `drive` move anything. Run it after a release build whenever the town, the GPS
or the cars change:

    python3 tools/make_gps_scenarios.py [--only NAME] [--jobs 4]
"""
import argparse
import concurrent.futures
import math
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game_probe  # noqa: E402
import gps_driver  # noqa: E402
import town_cars  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# (scenario name, the phone's GPS button, the name the arrival notice gives, how the player goes
# there: in the car, on the motorbike or on foot, and the zone's panel that opens for them there,
# or None where the place has none).
DESTINATIONS = [
    ("job_board", "JobBoard", "Quadro de Empregos", "car", "Zones/JobBoard/JobBoard"),
    ("workshop", "Workshop", "Oficina", "car", "Zones/Workshop/Workshop"),
    ("moto_workshop", "MotoWorkshop", "Oficina de Motos", "moto", "Zones/MotoWorkshop/MotoWorkshop"),
    ("gas_depot", "GasDepot", "Depósito de Gás", "car", "Zones/GasDepot/GasDepot"),
    ("tow_office", "TowOffice", "Guincho", "car", "Zones/TowOffice/TowOffice"),
    ("fuel_station", "FuelStation", "Posto", "car", None),
    ("clothing", "ClothingStore", "Loja de Roupas", "foot", "Zones/ClothingStore/ClothingStore"),
    ("appearance", "Appearance", "Aparência", "foot", "Zones/AppearanceShop/AppearanceShop"),
    ("home", "Home", "Casa", "car", "Zones/Home/PickCar"),
]
VEHICLE = {"car": "Player", "moto": "Moto", "foot": "Walking/Person"}
MOTO_WHEELBASE, MOTO_STEER, MOTO_KERB = 1.4, 35.0, 3.5
# The car's door, on its left, in the car's own frame (x right, z forward); the motorbike's side.
DOOR = (-1.8, 0.3)
MOTO_SIDE = (-1.2, 0.0)


def beside(script, work, vehicle, offset):
    """A point in the vehicle's own frame, in the world, where the vehicle stands now."""
    (cx, cz), heading, _, _ = gps_driver.probe(script, work, vehicle)
    h = math.radians(heading)
    right, forward = (math.cos(h), -math.sin(h)), (math.sin(h), math.cos(h))
    return (cx + offset[0] * right[0] + offset[1] * forward[0], cz + offset[0] * right[1] + offset[1] * forward[1])


def get_in(script, work):
    """Walks from where the character stands to the car's door and gets in."""
    door = beside(script, work, 'Player', DOOR)
    script += ['', '# On foot to the car\'s door, and in.']
    gps_driver.walk_to(script, work, door)
    script += ['frames 3', 'click Player/GetInZone/GetIn/GetIn', 'frames 1', 'expect active UI/CarUI true']


def get_on(script, work):
    """Walks to the motorbike, gets on and starts its engine."""
    side = beside(script, work, 'Moto', MOTO_SIDE)
    script += ['', '# On foot to the motorbike, on, and the engine on.']
    gps_driver.walk_to(script, work, side)
    script += ['frames 3', 'click Moto/GetOnZone/GetOn/GetOn', 'frames 1', 'click UI/MotoUI/Engine', 'wait 0.6',
               'expect active UI/MotoUI true']


WAYS = {"car": "on foot to the car, in, the phone's GPS button, then driven (throttle and steering only)",
        "moto": "on foot to the motorbike, on, the phone's GPS button, then ridden (throttle and steering only)",
        "foot": "the phone's GPS button, then walked"}


def scenario(name, button, place, way, panel, work):
    vehicle = VEHICLE[way]
    script = ['# From the town\'s start to %s, following only the route the GPS draws:' % place,
              '# %s' % WAYS[way],
              '# along the route%s to where it ends, until the GPS switches itself off on' % (
                  '' if way == 'foot' else ' on the right of each street'),
              '# arrival and names the place.',
              '# Written by tools/make_gps_scenarios.py; edit that, not this.', '',
              'load cidade', 'frames 1']
    if way == 'car':
        get_in(script, work)
    elif way == 'moto':
        get_on(script, work)
    script += ['', '# The GPS to %s; the route runs from the player into the place.' % place,
               'click UI/Phone/GpsPanel/%s' % button, 'frames 1', 'expect-guidance GPS on', '',
               '# Along the route.']
    arrival = ['# Arrived: guidance off and the route gone, the notice names the place; on to where it ended.',
               'expect-guidance GPS off', 'expect-drawn-route GPS off', 'expect active UI/Arrival true',
               'expect text UI/Arrival "Você chegou: %s"' % place]
    if way == 'foot':
        stop, end = gps_driver.walk_route(script, work, on_arrival=arrival)
    elif way == 'moto':
        stop, end = gps_driver.follow_route(script, work, vehicle, MOTO_WHEELBASE, steer_max=MOTO_STEER, on_arrival=arrival,
                                              kerb=MOTO_KERB)
    else:
        stop, end = gps_driver.follow_route(script, work, vehicle, town_cars.CARS[0][7], on_arrival=arrival)
    script += ['', '# Stopped beside the place, in its zone.', 'expect-near %s %.1f 0 %.1f 4' % (vehicle, end[0], end[1])]
    if way != 'foot':
        script.append('expect-speed %s 0 1' % vehicle)
    if panel:
        script.append('expect active %s true' % panel)
    seconds = sum(float(line.split()[3]) for line in script if line.startswith(('drive ', 'walk ')))
    return script, seconds, math.dist(stop, end)


def one(entry):
    name, button, place, way, panel = entry
    work = tempfile.mkdtemp(prefix='vilarejo-gps-%s-' % name)
    script, seconds, off = scenario(name, button, place, way, panel, work)
    with open(os.path.join(ROOT, 'tests', 'scenarios', 'town_gps_to_%s.vsc' % name), 'w') as f:
        f.write('\n'.join(script) + '\n')
    return '%-14s arrived after %5.1f s of walking and driving, %.1f m from the route\'s end' % (name, seconds, off)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--exe', default=game_probe.EXE)
    parser.add_argument('--jobs', type=int, default=4)
    parser.add_argument('--only', help='one destination by its scenario name (job_board, workshop, ...)')
    args = parser.parse_args()
    game_probe.EXE = args.exe
    chosen = [d for d in DESTINATIONS if not args.only or d[0] == args.only]
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for line in pool.map(one, chosen):
            print(line)


if __name__ == '__main__':
    main()
