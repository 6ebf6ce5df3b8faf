#!/usr/bin/env python3
"""Writes tests/scenarios/town_gps_to_*.vsc: from the town's start on a fresh save, the player
walks to the car, gets in, asks the phone's GPS for one destination, and drives there following
only the route the GPS draws (tools/gps_driver.py), until the GPS switches itself off on
arrival; the arrival notice names the place, and the car stands in the place's zone (its panel
open where the zone opens for a car). One scenario per destination of the phone's GPS panel.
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
# (scenario name, the phone's GPS button, the name the arrival notice gives, the zone's panel that
# opens for the car there, or None where the zone opens for someone else or has none).
DESTINATIONS = [
    ("job_board", "JobBoard", "Quadro de Empregos", "Zones/JobBoard/JobBoard"),
    ("workshop", "Workshop", "Oficina", "Zones/Workshop/Workshop"),
    ("moto_workshop", "MotoWorkshop", "Oficina de Motos", None),
    ("gas_depot", "GasDepot", "Depósito de Gás", "Zones/GasDepot/GasDepot"),
    ("tow_office", "TowOffice", "Guincho", "Zones/TowOffice/TowOffice"),
    ("fuel_station", "FuelStation", "Posto", None),
    ("clothing", "ClothingStore", "Loja de Roupas", None),
    ("appearance", "Appearance", "Aparência", None),
    ("home", "Home", "Casa", "Zones/Home/PickCar"),
]
# The car's door, on its left, in the car's own frame (x right, z forward).
DOOR = (-1.8, 0.3)


def get_in(script, work):
    """Walks from where the character stands to the car's door and gets in."""
    (cx, cz), heading, _, _ = gps_driver.probe(script, work, 'Player')
    h = math.radians(heading)
    right, forward = (math.cos(h), -math.sin(h)), (math.sin(h), math.cos(h))
    door = (cx + DOOR[0] * right[0] + DOOR[1] * forward[0], cz + DOOR[0] * right[1] + DOOR[1] * forward[1])
    script += ['', '# On foot to the car\'s door, and in.']
    gps_driver.walk_to(script, work, door)
    script += ['frames 3', 'click Player/GetInZone/GetIn/GetIn', 'frames 1', 'expect active UI/CarUI true']


def scenario(name, button, place, panel, work):
    script = ['# From the town\'s start to %s, following only the route the GPS draws: on foot to the' % place,
              '# car, in, the phone\'s GPS button, then driven (throttle and steering only) along the route',
              '# on the right of each street to the kerb where it ends, until the GPS switches itself',
              '# off on arrival and names the place.',
              '# Written by tools/make_gps_scenarios.py; edit that, not this.', '',
              'load cidade', 'frames 1']
    get_in(script, work)
    script += ['', '# The GPS to %s; the route runs from the car into the place.' % place,
               'click UI/Phone/GpsPanel/%s' % button, 'frames 1', 'expect-guidance GPS on', '',
               '# Along the route.']
    wheelbase = town_cars.CARS[0][7]
    arrival = ['# Arrived: guidance off and the route gone, the notice names the place; on to the kerb.',
               'expect-guidance GPS off', 'expect-drawn-route GPS off', 'expect active UI/Arrival true',
               'expect text UI/Arrival "Você chegou: %s"' % place]
    stop, end = gps_driver.follow_route(script, work, 'Player', wheelbase, on_arrival=arrival)
    script += ['', '# Stopped beside the place, in its zone.', 'expect-speed Player 0 1',
               'expect-near Player %.1f 0 %.1f 4' % end]
    if panel:
        script.append('expect active %s true' % panel)
    seconds = len([line for line in script if line.startswith('drive ')]) * gps_driver.CHUNK
    return script, seconds, math.dist(stop, end)


def one(entry):
    name, button, place, panel = entry
    work = tempfile.mkdtemp(prefix='vilarejo-gps-%s-' % name)
    script, seconds, off = scenario(name, button, place, panel, work)
    with open(os.path.join(ROOT, 'tests', 'scenarios', 'town_gps_to_%s.vsc' % name), 'w') as f:
        f.write('\n'.join(script) + '\n')
    return '%-14s arrived after %5.1f s of driving, %.1f m from the route\'s end' % (name, seconds, off)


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
