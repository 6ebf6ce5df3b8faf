#!/usr/bin/env python3
"""Writes scenes/tour.vsc, the headless tour that `make run` plays.

The tour drives to places the game draws with its default seed, so this asks the game where
each one is: it plays the tour written so far and a `print` of the next drawn place, reads the
place from the JSON line the game writes, and drives there along the streets, corner to corner
(`drive-to`, the game's own driver on the arrow keys). Run it after a release build whenever the
town or its draws change:

    python3 tools/make_tour.py [--exe build/release/vilarejo] [--out scenes/tour.vsc]
"""
import argparse
import json
import math
import os
import re
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game_probe  # noqa: E402
import make_drive_scenarios as drive  # noqa: E402
WORK = tempfile.mkdtemp(prefix='vilarejo-make-tour-')


def run(text):
    return game_probe.play(text, WORK)


# Streets run every 100 m from -200 to 200 both ways; the highway leaves east past x = 200.
def snap(v):
    return max(-200, min(200, int(round(v / 100.0)) * 100))


def fmt(v):
    return '%g' % v


def street(p):
    """The street a point lies beside: ('NS', x) for a north-south one, ('EW', z) otherwise."""
    x, z = p
    return ('NS', snap(x)) if abs(x - snap(x)) < abs(z - snap(z)) else ('EW', snap(z))


def hops(a, b):
    """The points from a to b: along a's street, along b's, then beside b; two parallel streets
    are joined by the cross street half-way. The highway is driven straight."""
    (ax, az), (bx, bz) = a, b
    if ax > 210 or bx > 210:
        return [b]
    sa, sb = street(a), street(b)
    if sa == sb:
        pts = [(sb[1], bz) if sb[0] == 'NS' else (bx, sb[1])]
    elif sa[0] == 'EW' and sb[0] == 'NS':
        pts = [(sb[1], sa[1]), (sb[1], bz)]
    elif sa[0] == 'NS' and sb[0] == 'EW':
        pts = [(sa[1], sb[1]), (bx, sb[1])]
    elif sa[0] == 'EW':
        xs = snap((ax + bx) / 2)
        pts = [(xs, sa[1]), (xs, sb[1]), (bx, sb[1])]
    else:
        zs = snap((az + bz) / 2)
        pts = [(sa[1], zs), (sb[1], zs), (sb[1], bz)]
    out = []
    for p in pts + [b]:
        if p != a and (not out or out[-1] != p):
            out.append(p)
    return out


class Tour:
    """The script written so far, and where each vehicle it moves stands."""

    def __init__(self):
        self.lines = []
        self.pos = {}
        self.height = {}

    def add(self, text):
        self.lines.extend(text.strip('\n').split('\n'))

    def text(self):
        return '\n'.join(self.lines) + '\n'

    def played_to_here(self, what, path):
        """Plays the script so far and a print of what at path; exits on any failure before it."""
        r = run(self.text() + 'print %s %s\n' % (what, path))
        earlier = [l for l in r.stderr.splitlines() if re.search(r'\.vsc:\d+:', l)]
        if earlier:
            sys.exit('the tour fails before line %d:\n' % (len(self.lines) + 1) + '\n'.join(earlier))
        found = [json.loads(l) for l in r.stdout.splitlines() if l.startswith('{"frame":')]
        if not found or found[-1]['value'] is None:
            sys.exit('cannot read the %s of %s:\n%s' % (what, path, r.stderr))
        return found[-1]['value']

    def probe(self, path):
        """Where the object at path stands now (x, z)."""
        p = self.played_to_here('position', path)
        return p[0], p[2]

    def probe_text(self, path):
        """The text the object at path shows now."""
        return self.played_to_here('text', path)

    def drive(self, vehicle, target, final_frames=3, hop_frames=5):
        y = self.height.get(vehicle, '0')
        pts = hops(self.pos[vehicle], target)
        for p in pts[:-1]:
            self.add('move %s %s %s %s\nframes %d' % (vehicle, fmt(p[0]), y, fmt(p[1]), hop_frames))
        self.add('move %s %s %s %s\nframes %d' % (vehicle, fmt(target[0]), y, fmt(target[1]), final_frames))
        self.pos[vehicle] = target

    def drive_to(self, vehicle, zone):
        if vehicle == 'Player':
            self.drive_car(self.probe(zone))
        elif vehicle == 'Moto':
            self.ride(self.probe(zone))
        else:
            self.drive(vehicle, self.probe(zone))

    def ride(self, target):
        """Rides the motorbike to the zone at target as the car is driven."""
        drive.route(self.lines, car_path(self.pos['Moto'], target), cruise=45, checks=False, vehicle='Moto')
        self.pos['Moto'] = self.probe('Moto')

    def drive_car(self, target):
        """Drives the car to the zone at target, as a player would: along the streets on the right
        of each, with throttle and steering only, pulling over beside the zone."""
        drive.route(self.lines, car_path(self.pos['Player'], target), cruise=60, checks=False)
        self.pos['Player'] = self.probe('Player')

    def get_in(self):
        """The character walks to the car's door and gets in."""
        door = self.probe('Player/GetOutSpot')
        self.add('move Walking/Person %s 0 %s\nframes 3\nclick Player/GetInZone/GetIn/GetIn\nframes 1' % (fmt(door[0]), fmt(door[1])))

    def get_out(self):
        self.add('click UI/CarUI/GetOut\nframes 1')




def on_street(p):
    """The point on the centre line of the street p lies beside (the highway past the grid)."""
    if p[0] > 205:
        return ('EW', 0), (p[0], 0.0)
    s = street(p)
    return s, ((s[1], p[1]) if s[0] == 'NS' else (p[0], s[1]))


def car_path(a, b):
    """Lane points from a to a stop beside b."""
    (sb, pb), (_, pa) = on_street(b), on_street(a)
    grid_a, grid_b = (min(a[0], 200), a[1]) if a[0] > 205 else a, (min(b[0], 200), b[1]) if b[0] > 205 else b
    corners = [c for c in hops(grid_a, grid_b)[:-1]]
    centre = [pa]
    if a[0] > 205:
        centre.append((200.0, 0.0))
    for c in corners:
        centre.append((float(c[0]), float(c[1])))
    if b[0] > 205:
        centre.append((200.0, 0.0))
    centre.append(pb)
    clean = []
    for c in centre:
        if not clean or math.dist(clean[-1], c) > 0.5:
            clean.append(c)
    if len(clean) < 2:
        clean = [pa, pb] if math.dist(pa, pb) > 0.5 else [pa, (pa[0] + 1, pa[1])]
    # Drop points that leave the segments off the axes (the projections already line up).
    lanes = drive.lanes(clean)
    last, before = clean[-1], clean[-2]
    d = ((last[0] - before[0]) / math.dist(last, before), (last[1] - before[1]) / math.dist(last, before))
    half = 7.0 if sb == ('EW', 0) else 5.0
    if sb[0] == 'EW':
        stop = (b[0], sb[1] + (1 if b[1] > sb[1] else -1) * (half + 2.5))
    else:
        stop = (sb[1] + (1 if b[0] > sb[1] else -1) * (half + 2.5), b[1])
    lead = (lanes[-1][0] - d[0] * 10, lanes[-1][1] - d[1] * 10)
    # Into the lane first, a little way along it.
    first = []
    length0 = math.dist(clean[0], clean[1])
    if length0 > 25:
        d0 = ((clean[1][0] - clean[0][0]) / length0, (clean[1][1] - clean[0][1]) / length0)
        first = [(lanes[0][0] + d0[0] * 12, lanes[0][1] + d0[1] * 12)]
    return [a] + first + lanes[1:-1] + [lead, stop]


def build():
    t = Tour()
    t.add('''# The headless tour that `make run` plays: from the menu to the showroom, where the money
# display's bonus key pays for the second car; then in the town one round of each job (motorbike deliveries,
# freight, ride-hailing, gas), new clothes, new wheels, a rewarded advert and one tow. The
# summary at the end says where the money came from and went. The car is driven along the
# streets on the arrow keys, as a player drives it, and so is the motorbike; the gas
# truck is moved along them, corner to corner; the places are those the default seed draws.

# The menu's play button opens the showroom.
load menu
frames 1
click UI/Play
frames 1
shell expect scene showroom
frames 1

# The money display's bonus key ("e", 10000 a press) pays for the second car, which the
# player buys (confirming the showroom's question) and starts in. (The tour types no money code: the code is a setting the player
# may have changed, and a secret a script that every player runs should not show.)
expect money 0
key e
frames 1
key e
frames 1
expect money 20000
click UI/Showroom/Next
frames 1
click UI/Showroom/Panels/Panel2/Buy
frames 1
expect money 20000
click UI/Showroom/Confirms/Confirm2/Buy
frames 1
expect money 0
expect store Carro2 1
click UI/Showroom/Panels/Panel2/Start
frames 1
shell expect scene 2
expect money 0
frames 1

# Motorbike deliveries: the character walks up to the bike parked at the avenue's edge, gets
# on and rides to one pick-up and its delivery; then the job is stopped and the rider gets off.
walk 1 0 3
click Moto/GetOnZone/GetOn/GetOn
frames 1
click UI/MotoUI/Engine
wait 0.6
click UI/Phone/Deliveries''')
    t.pos['Moto'] = (-160, 5.5)
    t.height['Moto'] = '0.4'
    t.drive_to('Moto', 'Zones/MotoPickUp')
    t.add('click Zones/MotoPickUp/MotoPickUp/Take\nexpect active Moto/Rider/DeliveryBackpack true')
    t.drive_to('Moto', 'Zones/MotoDelivery')
    t.add('''click Zones/MotoDelivery/MotoDelivery/Complete
expect money 150
click UI/Phone/StopDeliveries
wait 1
click UI/MotoUI/GetOff
frames 1

# Freight in the car: draw and accept at the job board, out along the highway to the pick-up,
# back into town to the delivery.''')
    t.pos['Player'] = (-170, 3)
    t.get_in()
    t.drive_car((-15, 11))
    t.add('click Zones/JobBoard/JobBoard/Draw')
    pay = t.probe_text('Zones/JobBoard/JobBoard/Pay')
    t.add('expect text Zones/JobBoard/JobBoard/Pay "%s"\nclick Zones/JobBoard/JobBoard/Accept\nframes 1' % pay)
    # The rest is fixed by the scenes: 150 a motorbike delivery (already paid), 400 a ride, 90
    # a gas cylinder, 500 the clothing store's visit, 1500 the next set of wheels, 300 a
    # rewarded advert and 500 the tow home.
    money = 150 + int(pay)
    t.drive_to('Player', 'Zones/FreightPickUp')
    t.add('''click Zones/FreightPickUp/FreightPickUp/Take
frames 1
expect active Player/JobTrailer true''')
    t.pos['Player'] = t.probe('Player')
    t.drive_to('Player', 'Zones/FreightDelivery')
    t.add('''click Zones/FreightDelivery/FreightDelivery/Finish
''' + 'expect money %d' % money + '''
expect active Player/JobTrailer false
frames 1

# Ride-hailing from the phone: one passenger picked up and dropped off, then stop.
click UI/Phone/RideHailing''')
    t.drive_to('Player', 'Zones/RidePickUp')
    t.add('click Zones/RidePickUp/RidePickUp/Pick')
    t.drive_to('Player', 'Zones/RideDropOff')
    t.add('''click Zones/RideDropOff/RideDropOff/Drop
''' + 'expect money %d' % (money + 400) + '''
click UI/Phone/StopRide
frames 1

# Gas: the car to the depot on the south edge, the loaded truck driven to six places, one
# cylinder each, then the job stopped from the phone to get the car back.''')
    t.drive_car((185, -209))
    t.add('click Zones/GasDepot/GasDepot/Work')
    t.pos['GasTruck/Truck'] = t.probe('GasTruck/Truck')
    for i in range(6):
        t.drive_to('GasTruck/Truck', 'Zones/GasDelivery')
        t.add('click Zones/GasDelivery/GasDelivery/Deliver')
    t.add('''frames 1
expect active UI/GasDone true
''' + 'expect money %d' % (money + 940) + '''
click UI/Phone/StopGas
frames 3''')
    t.pos['Player'] = t.probe('Player')
    t.pos['Walking/Person'] = t.probe('Walking/Person')
    t.add('''
# The clothing store, on foot: out of the car, the next shirt, and leaving pays for the visit.''')
    t.get_out()
    t.pos['Walking/Person'] = t.probe('Walking/Person')
    t.drive('Walking/Person', (-115, 11))
    t.add('''click Zones/ClothingStore/ClothingStore/ShirtNext
expect material Walking/Person/Shirt mainTexture character/shirt-1
click Zones/ClothingStore/ClothingStore/Leave
''' + 'expect money %d' % (money + 440) + '''
expect store camisa 1
frames 1''')
    t.add('\n# The wheel shop, from the workshop\'s panel: back in the car, the next set, bought and fitted.')
    t.get_in()
    t.drive_car((85, -11))
    t.add('''click Zones/Workshop/Workshop/Main/Wheels
click Zones/Workshop/Workshop/Wheels/Next
frames 1
click Zones/Workshop/Workshop/Wheels/Buy
''' + 'expect money %d' % (money - 1060) + '''
frames 1
expect active Player/Wheels/RF/Set1 true
click Zones/Workshop/Workshop/Wheels/Leave
frames 1

# A rewarded advert watched to the end pays once its countdown is over.
click UI/Adverts/Rewarded
wait 5.1
''' + 'expect money %d' % (money - 760) + '''
click OfflineAds/FullScreen/Close
frames 1

# One tow from the tow office back to the start.''')
    t.drive_car((-15, -109))
    t.add('''click Zones/TowOffice/TowOffice/Tow/Start
expect-near Player -170 0 3 0.05
''' + 'expect money %d\nframes 1\nexpect store Dinheiro %d' % (money - 1260, money - 1260) + '''''')
    return t.text()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--exe', default=game_probe.EXE)
    parser.add_argument('--out', default=os.path.join(ROOT, 'scenes', 'tour.vsc'))
    args = parser.parse_args()
    game_probe.EXE = args.exe
    text = build()
    result = run(text)
    if result.returncode != 0:
        sys.exit('the tour does not play:\n' + result.stderr)
    with open(args.out, 'w') as f:
        f.write(text)
    print(result.stdout, end='')


if __name__ == '__main__':
    main()
