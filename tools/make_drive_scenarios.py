#!/usr/bin/env python3
"""Writes tests/scenarios/town_drive_car01.vsc ... town_drive_car15.vsc: each of the fifteen cars,
picked in the showroom, driven round the town square's neighbouring block: east along the avenue
from the start, left up the street at x = -100, left along z = 100, left down the town's west
edge, and left back onto the avenue to stop where it started. Each corner is checked on the way.
Also the freight job driven end to end (--freight) and every car bought (--buy-every-car).

A route is written as its corners: `drive-to X Z KMH` has the game's own driver steer the car
along the lane from corner to corner on the arrow keys, as a player drives, so the scenarios do
not depend on how each car is tuned. The tool plays each scenario it writes and refuses one that
fails. Where a route depends on what the game draws (the freight job's places), it asks the game
with `print`. Run it after a release build whenever the streets or the draws change:

    python3 tools/make_drive_scenarios.py [--exe build/release/vilarejo] [--jobs 4]
"""
import argparse
import concurrent.futures
import math
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game_probe  # noqa: E402
import make_showroom_scene as showroom  # noqa: E402
import town_cars  # noqa: E402
from scene_objects import find  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CRUISE, CORNER = 35.0, 14.0   # km/h on the straights and through the corners
SLOW_FROM = 20.0          # metres before a corner the car is down to corner speed
TURN = 30.0               # degrees of turn that make a corner
# The route: lane corners, driving on the right of each street (the start is the town's).
START = (-170.0, 3.0)
PATH = [START, (-97.5, 3.0), (-97.5, 102.5), (-202.5, 102.5), (-202.5, 3.0), START]
SIDES = ["East along the avenue", "North up the street at x = -100", "West along the street at z = 100",
         "South down the town's west edge", "East onto the avenue, back to the start"]


def play(lines, work):
    """Plays lines; the finished process (its stdout holds the prints)."""
    return game_probe.play('\n'.join(lines) + '\n', work)


def where(lines, work, vehicle='Player'):
    """Where the vehicle stands after lines, (x, z)."""
    p = game_probe.values(game_probe.prints('\n'.join(lines + ['print position ' + vehicle]) + '\n', work), 'position')[-1]
    if p is None:
        raise SystemExit('make_drive_scenarios.py: no %s to probe' % vehicle)
    return (p[0], p[2])


def failures(lines, work):
    """The failures of the script lines, as the game reports them."""
    out = play(lines, work)
    return [line for line in out.stderr.splitlines() if '.vsc:' in line]


def along(path):
    """Each corner's distance along the path from its start."""
    out, d = [0.0], 0.0
    for a, b in zip(path, path[1:]):
        d += math.dist(a, b)
        out.append(d)
    return out


def locate(p, path, marks, hint):
    """The distance along the path of the point nearest p, searching onward from hint's segment."""
    best, best_s = 1e9, 0.0
    for i in range(len(path) - 1):
        a, b = path[i], path[i + 1]
        ab = (b[0] - a[0], b[1] - a[1])
        length = math.hypot(*ab)
        t = max(0.0, min(1.0, ((p[0] - a[0]) * ab[0] + (p[1] - a[1]) * ab[1]) / (length * length)))
        q = (a[0] + ab[0] * t, a[1] + ab[1] * t)
        d = math.dist(p, q) + (0 if marks[i] + t * length >= hint - 5 else 1e6)
        if d < best:
            best, best_s = d, marks[i] + t * length
    return best_s, best


def point_at(s, path, marks):
    s = min(s, marks[-1])
    for i in range(len(path) - 1):
        if s <= marks[i + 1]:
            t = (s - marks[i]) / (marks[i + 1] - marks[i])
            a, b = path[i], path[i + 1]
            return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
    return path[-1]


def pick(n):
    """The showroom with car n owned, paged to it and started."""
    lines = ['store set Carro%d float 1' % n, 'load showroom', 'frames 2']
    lines += ['click UI/Showroom/Next', 'frames 1'] * (n - 1)
    panel = 'UI/Showroom/Panels/Panel%d' % n
    lines += ['click %s/Start' % panel, 'frames 2', 'shell expect scene cidade', 'expect active Player/Cars/Car%d true' % (n - 1)]
    return lines + get_in()


def turn_at(path, k):
    """Degrees the path turns at its point k."""
    a, b, c = path[k - 1], path[k], path[k + 1]
    h0, h1 = math.atan2(b[0] - a[0], b[1] - a[1]), math.atan2(c[0] - b[0], c[1] - b[1])
    return abs((math.degrees(h1 - h0) + 540) % 360 - 180)


def fmt(v):
    return '%g' % round(v, 1)


def route(script, path, cruise=CRUISE, corner=CORNER, sides=None, checks=True, vehicle='Player', stop=True):
    """Appends the drive-to commands that drive vehicle along path (lane corners from where it
    stands), slowing for each corner, and stopping at the path's end when stop; with checks, an
    expect-near at each corner. sides: a comment for each leg."""
    for k in range(1, len(path)):
        if sides and k - 1 < len(sides):
            script += ['', '# ' + sides[k - 1] + '.']
        a, b = path[k - 1], path[k]
        last = k == len(path) - 1
        sharp = not last and turn_at(path, k) > TURN
        length = math.dist(a, b)
        speed = corner if sharp else cruise
        # The leg at cruising speed to SLOW_FROM short of a corner or a stop, then the rest slower.
        if (sharp or (last and stop)) and length > SLOW_FROM + 10:
            t = (length - SLOW_FROM) / length
            script.append('drive-to %s %s %g %s' % (fmt(a[0] + (b[0] - a[0]) * t), fmt(a[1] + (b[1] - a[1]) * t), cruise, vehicle))
        script.append('drive-to %s %s %g %s' % (fmt(b[0]), fmt(b[1]), 0 if last and stop else speed, vehicle))
        if checks and not last:
            # The driver turns for the next leg a second short of a corner (4 m at least).
            script.append('expect-near %s %s 0 %s %g' % (vehicle, fmt(b[0]), fmt(b[1]), max(6, round(speed / 3.6 + 3))))


def get_in():
    return ['', '# On foot by the car, in, and away.', 'move Walking/Person -169.7 0 5', 'frames 3',
            'click Player/GetInZone/GetIn/GetIn', 'frames 1', 'expect active UI/CarUI true']


def drive(n, work):
    name = town_cars.CARS[n - 1][0]
    script = pick(n)
    route(script, PATH, sides=SIDES)
    script += ['expect-speed Player 0 1', '# Back where it started.', 'expect-near Player %.1f 0 %.1f 4' % START]
    title = ['# Car %d (%s), picked in the showroom, driven round the block west of the square on' % (n, name),
             '# the arrow keys by the game\'s driver, corner to corner, and back to its start. Each corner', '# is checked on the way.',
             '# Written by tools/make_drive_scenarios.py; edit that, not this.', '']
    lines = title + script
    bad = failures(lines, work)
    if bad:
        raise SystemExit('%s: the drive fails:\n%s' % (name, '\n'.join(bad)))
    return name, lines


# The freight job: the board's draw decides where the car goes, so the tool reads it in the game
# and routes the car along the streets, on the right of each.
STREETS = list(range(-200, 201, 100))
FETCH = ["Serraria Boa Vista", "Cerâmica do Vale", "Fazenda Santa Luzia", "Pedreira Norte", "Armazém do Porto"]
DELIVER = ["Mercado Central", "Obra da Praça", "Cooperativa", "Posto Estrada Velha", "Feira do Sábado"]
PAY = [1200, 1500, 1800, 2500, 3200]
BOARD = [START, (-40.0, 3.0), (-25.0, 8.5), (-14.0, 8.5)]


def scene_place(id_):
    import json
    with open(os.path.join(ROOT, 'scenes', 'cidade.json'), encoding='utf-8') as f:
        scene = json.load(f)
    p = find(scene['objects'], id_)['position']
    return (p[0], p[2])


def half(axis, c):
    return 7.0 if axis == 'z' and c == 0 else 5.0


def lanes(centre):
    """The path on the right of each street along the centre-line corners given."""
    dirs, offs = [], []
    for a, b in zip(centre, centre[1:]):
        length = math.dist(a, b)
        d = ((b[0] - a[0]) / length, (b[1] - a[1]) / length)
        dirs.append(d)
        offs.append(3.5 if a[1] == 0 and b[1] == 0 else 2.5)
    right = [(d[1], -d[0]) for d in dirs]
    out = [(centre[0][0] + right[0][0] * offs[0], centre[0][1] + right[0][1] * offs[0])]
    for k in range(1, len(centre) - 1):
        r0, r1 = right[k - 1], right[k]
        if r0 == r1:
            out.append((centre[k][0] + r1[0] * offs[k], centre[k][1] + r1[1] * offs[k]))
        else:
            out.append((centre[k][0] + r0[0] * offs[k - 1] + r1[0] * offs[k], centre[k][1] + r0[1] * offs[k - 1] + r1[1] * offs[k]))
    out.append((centre[-1][0] + right[-1][0] * offs[-1], centre[-1][1] + right[-1][1] * offs[-1]))
    return out


def street_of(spot):
    """The east-west street a sidewalk spot stands beside, as its z."""
    for c in STREETS:
        if abs(abs(spot[1] - c) - (half('z', c) + 4)) < 0.5:
            return c
    raise SystemExit('make_drive_scenarios.py: %s is beside no east-west street' % (spot,))


def pull_over(spot, c):
    """Where the car stops beside the spot's zone, its centre 2 m past the road's edge."""
    side = 1 if spot[1] > c else -1
    return (spot[0], c + side * (half('z', c) + 2))


def to_fetch(spot):
    x, z = spot
    side = 8.6 if z > 0 else -8.6
    return [(-14.0, 8.5), (5.0, -3.5), (x - 25, -3.5), (x - 8, side), (x, side)]


def to_delivery(stop, spot):
    """From where the car stopped at the pick-up, heading east with the trailer hitched: a U-turn
    across the highway into the westbound lane, then into town to the delivery."""
    c = street_of(spot)
    s = min((k for k in STREETS if abs(k - spot[0]) >= 25), key=lambda k: abs(k - spot[0]))
    along = 1 if spot[0] > s else -1
    x, side = stop[0], (1 if stop[1] > 0 else -1)
    turn = [(x + 10, 6.0 * side), (x + 16, 0.0), (x + 10, -5.0 * side), (x - 8, -3.5 * side)]
    centre = [(x - 30, 0.0), (float(s), 0.0), (float(s), float(c)), (spot[0] - 12 * along, float(c))]
    return [stop] + turn + lanes(centre) + [pull_over(spot, c)]


def home(spot):
    c = street_of(spot)
    here = pull_over(spot, c)
    return here, c


def home_path(stop, c, along):
    nxt = next(k for k in (STREETS if along > 0 else STREETS[::-1]) if (k - stop[0]) * along > 15)
    centre = [(stop[0] + 8 * along, float(c)), (float(nxt), float(c)), (float(nxt), 0.0), (-170.0, 0.0)]
    return [stop] + lanes(centre)[:-1] + [START]


def probe_texts(script, work, paths):
    found = game_probe.prints('\n'.join(script + ['print text ' + p for p in paths]) + '\n', work)
    return [game_probe.values(found, 'text', p)[-1] for p in paths]


def freight(work):
    script = ['# A freight job end to end, driven: the car from its start to the job board, the job drawn',
              '# and taken, out along the highway to the pick-up, the load hitched, back into town to the',
              '# delivery, paid, and home again, on the arrow keys by the game\'s driver, corner to corner.',
              '# Written by tools/make_drive_scenarios.py; edit that, not this.', '',
              'load cidade', 'frames 1', 'expect money 0'] + get_in()
    route(script, BOARD, sides=['East along the avenue to the job board'])
    script += ['expect active Zones/JobBoard/JobBoard true', 'click Zones/JobBoard/JobBoard/Draw']
    fetch_name, deliver_name = probe_texts(script, work, ['Zones/JobBoard/JobBoard/Fetch', 'Zones/JobBoard/JobBoard/Deliver'])
    i, k = FETCH.index(fetch_name), DELIVER.index(deliver_name)
    fetch, spot = scene_place('freight-fetch%d' % i), scene_place('freight-deliver%d' % k)
    script += ['# The draw: %s to %s, %d.' % (fetch_name, deliver_name, PAY[i]),
               'expect text Zones/JobBoard/JobBoard/Fetch "%s"' % fetch_name,
               'expect text Zones/JobBoard/JobBoard/Deliver "%s"' % deliver_name,
               'click Zones/JobBoard/JobBoard/Accept', 'frames 1', 'expect active Zones/FreightPickUp true']
    route(script, to_fetch(fetch), cruise=80, sides=[
        'Across the avenue into the eastbound lane', 'Out along the highway', 'Over to the pick-up', 'Stop'])
    script += ['expect active Zones/FreightPickUp/FreightPickUp true', 'click Zones/FreightPickUp/FreightPickUp/Take',
               'frames 1', 'expect active Player/JobTrailer true', 'expect active Zones/FreightDelivery true']
    at_pickup = where(script, work)
    route(script, to_delivery(at_pickup, spot), cruise=70, sides=[
        'Round across the highway', 'Into the westbound lane', 'Onto the highway, westbound', 'West along the highway and the avenue', 'Down the cross street',
        'Along the delivery street', 'Over to the delivery', 'Stop'])
    script += ['expect active Zones/FreightDelivery/FreightDelivery true', 'click Zones/FreightDelivery/FreightDelivery/Finish',
               'expect money %d' % PAY[i], 'frames 1', 'expect store Dinheiro %d' % PAY[i],
               'expect active Player/JobTrailer false']
    c = street_of(spot)
    along = 1 if spot[0] > min((k for k in STREETS if abs(k - spot[0]) >= 25), key=lambda k: abs(k - spot[0])) else -1
    stop = where(script, work)
    route(script, home_path(stop, c, along), sides=[
        'Back into the lane', 'On to the next cross street', 'Up to the avenue', 'West along the avenue, home'])
    script += ['expect-speed Player 0 1', 'expect-near Player %.1f 0 %.1f 4' % START, 'expect money %d' % PAY[i]]
    return script


def buy_every_car():
    """Every car the showroom sells bought with the money it costs (the question before each
    purchase confirmed), picked, and driven off in the town; the way back to the showroom is
    the pause menu and the main menu, and the showroom opens on the car used last."""
    prices, names = showroom.PRICES, showroom.NAMES
    money = sum(prices[1:])
    lines = ['# Every car on sale bought in the showroom, its purchase confirmed, picked and driven off in',
             '# the town: the money is exactly what the fourteen cars cost, so the last is bought with',
             '# money equal to its price.', '# Written by tools/make_drive_scenarios.py; edit that, not this.', '',
             'store set Dinheiro float %d' % money, 'load showroom', 'frames 2']
    for n in range(2, len(prices) + 1):
        panel, question = 'UI/Showroom/Panels/Panel%d' % n, 'UI/Showroom/Confirms/Confirm%d' % n
        money -= prices[n - 1]
        lines += ['', '# Car %d (%s), %d.' % (n, names[n - 1], prices[n - 1]),
                  'click UI/Showroom/Next', 'frames 1', 'expect text UI/Showroom/Price "%d"' % prices[n - 1],
                  'click %s/Buy' % panel, 'expect active %s true' % question, 'click %s/Buy' % question,
                  'frames 1', 'expect money %d' % money, 'expect store Carro%d 1' % n,
                  'expect text UI/Showroom/Price "Já é seu"', 'expect active %s/Buy false' % panel,
                  'click %s/Start' % panel, 'frames 2', 'shell expect scene cidade',
                  'expect active Player/Cars/Car%d true' % (n - 1)]
        lines += get_in()
        lines += ['drive 1 0 3 Player', 'expect-speed Player 20 300',
                  '# Back to the showroom, which opens on this car.', 'click UI/Pause', 'click PauseMenu/Panel/BackToMenu',
                  'frames 1', 'click UI/Play', 'frames 1', 'shell expect scene showroom', 'frames 1',
                  'expect active %s/Start true' % panel]
    return lines


def one(n):
    work = tempfile.mkdtemp(prefix='vilarejo-drive-%d-' % n)
    name, lines = drive(n, work)
    path = os.path.join(ROOT, 'tests', 'scenarios', 'town_drive_car%02d.vsc' % n)
    with open(path, 'w') as f:
        f.write('\n'.join(lines) + '\n')
    return '%-8s round the block' % name


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--exe', default=game_probe.EXE)
    parser.add_argument('--jobs', type=int, default=4)
    parser.add_argument('--cars', default='1-%d' % len(town_cars.CARS))
    parser.add_argument('--freight', action='store_true', help='write tests/scenarios/town_freight_driven.vsc only')
    parser.add_argument('--buy-every-car', action='store_true', help='write tests/scenarios/showroom_buy_every_car.vsc only')
    args = parser.parse_args()
    game_probe.EXE = args.exe
    if args.buy_every_car:
        with open(os.path.join(ROOT, 'tests', 'scenarios', 'showroom_buy_every_car.vsc'), 'w') as f:
            f.write('\n'.join(buy_every_car()) + '\n')
        return
    if args.freight:
        work = tempfile.mkdtemp(prefix='vilarejo-freight-')
        lines = freight(work)
        bad = failures(lines, work)
        if bad:
            raise SystemExit('freight: the drive fails:\n' + '\n'.join(bad))
        with open(os.path.join(ROOT, 'tests', 'scenarios', 'town_freight_driven.vsc'), 'w') as f:
            f.write('\n'.join(lines) + '\n')
        print('freight: %d corners' % len([line for line in lines if line.startswith('drive-to ')]))
        return
    lo, hi = (int(v) for v in args.cars.split('-'))
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for line in pool.map(one, range(lo, hi + 1)):
            print(line)


if __name__ == '__main__':
    main()
