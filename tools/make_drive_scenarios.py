#!/usr/bin/env python3
"""Writes tests/scenarios/town_drive_car01.vsc ... town_drive_car15.vsc: each of the fifteen cars,
picked in the showroom, driven round the town square's neighbouring block with `drive` only
(throttle and steering, as a player holds them): east along the avenue from the start, left up
the street at x = -100, left along z = 100, left down the town's west edge, and left back onto
the avenue to stop where it started. Each corner is checked on the way.

It asks the game itself how each car answers (like tools/make_tour.py): a driver in this tool
steers after the lane's line (pure pursuit) and holds the speed, deciding every half second from
the car's position, heading and speed, which it reads from a probe run of the script so far.
Run it after a release build whenever the cars' builds, the vehicle kit or the streets change:

    python3 tools/make_drive_scenarios.py [--exe build/release/vilarejo] [--jobs 4]
"""
import argparse
import concurrent.futures
import math
import os
import re
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game_probe  # noqa: E402
import make_showroom_scene as showroom  # noqa: E402
import town_cars  # noqa: E402
from scene_objects import find  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CHUNK = 0.5               # seconds each decision holds
LOOKAHEAD = 10.0          # metres ahead on the path the driver steers for
CRUISE, CORNER = 35.0, 14.0   # km/h on the straights and through the corners
SLOW_FROM = 25.0          # metres before a corner the driver is down to corner speed
# The route: lane corners, driving on the right of each street (the start is the town's).
START = (-170.0, 3.0)
PATH = [START, (-97.5, 3.0), (-97.5, 102.5), (-202.5, 102.5), (-202.5, 3.0), START]
SIDES = ["East along the avenue", "North up the street at x = -100", "West along the street at z = 100",
         "South down the town's west edge", "East onto the avenue, back to the start"]
NUM = game_probe.NUM


def run(lines, work):
    out = game_probe.play('\n'.join(lines) + '\n', work)
    return out.stdout + out.stderr


def state(lines, work, vehicle='Player'):
    """Where the vehicle is, its heading (degrees, 0 is +z, 90 is +x) and its speed after lines."""
    # Each expect asks for what the vehicle never is, so that its failure reports what it is; a
    # vehicle on the road is never tipped 45 degrees (a level car heading 1 degree east of north
    # passed a probe for "0 1 0" and reported no turn).
    text = run(lines + ['expect-near %s 0 0 0 0' % vehicle, 'expect rotation %s 45 1 45' % vehicle,
                        'expect-speed %s -1 -1' % vehicle], work)
    name = re.escape(vehicle)
    p = re.findall(name + r' is at ' + NUM + ' ' + NUM + ' ' + NUM + ', more than', text)
    r = re.findall(r'local rotation of ' + name + r' is ' + NUM + ' ' + NUM + ' ' + NUM, text)
    v = re.findall(name + r' goes at ' + NUM + ' km/h', text)
    if not (p and v):
        raise SystemExit('make_drive_scenarios.py: the probe did not report the car:\n' + text[-2000:])
    x, _, z = (float(c) for c in p[-1])
    # No rotation reported: the probe's own guess held, the car heads 1 degree.
    return (x, z), float(r[-1][1]) if r else 1.0, float(v[-1])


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


def follow(script, path, work, wheelbase, cruise=CRUISE, sides=None, checks=True, stop_within=3.0, vehicle='Player',
           steer_max=town_cars.STEER):
    """Drives the car along path (lane corners, stopping at the last), appending the drive
    commands to script and a check of where the car is at each corner; returns the car's state
    at the stop, which is within stop_within metres of the path's end. sides: a comment for each leg."""
    marks = along(path)
    p, heading, v = state(script, work, vehicle)
    s, side = 0.0, 0
    if sides:
        script += ['', '# ' + sides[0] + '.']
    for _ in range(2000):
        s, _off = locate(p, path, marks, s)
        corner = next((k for k in range(1, len(marks)) if marks[k] > s + 0.5), len(marks) - 1)
        while side < corner - 1:
            side += 1
            if checks:
                script.append('expect-near %s %.1f 0 %.1f 2' % (vehicle, p[0], p[1]))
            if sides and side < len(sides):
                script += ['', '# ' + sides[side] + '.']
        to_end, to_corner = marks[-1] - s, marks[corner] - s
        if to_end < stop_within and v < 1:
            return p, heading, v
        target = point_at(s + LOOKAHEAD, path, marks)
        bearing = math.degrees(math.atan2(target[0] - p[0], target[1] - p[1]))
        alpha = math.radians((bearing - heading + 540) % 360 - 180)
        delta = math.degrees(math.atan(2 * wheelbase * math.sin(alpha) / LOOKAHEAD))
        steer = max(-1.0, min(1.0, delta / steer_max))
        if abs(alpha) > math.radians(60):  # the way on lies behind: full lock round to it
            steer = 1.0 if alpha > 0 else -1.0
        ms = v / 3.6
        # Down to corner speed before the corner: braking at 5 m/s² from the next half second on.
        want = CORNER if to_corner < SLOW_FROM + ms * ms / 10 + ms * CHUNK else cruise
        if corner == len(marks) - 1:
            want = min(want, max(0.0, (to_end - stop_within + 1) * 2.5))
        throttle = max(-1.0, min(1.0, (want - v) / 10))
        if want == 0 and v < 3:
            throttle = -0.3 if v > 0.3 else 0.0
        script.append('drive %.2f %.2f %g %s' % (throttle, steer, CHUNK, vehicle))
        p, heading, v = state(script, work, vehicle)
    raise SystemExit('make_drive_scenarios.py: the car did not reach %s' % (path[-1],))


def get_in():
    return ['', '# On foot by the car, in, and away.', 'move Walking/Person -169.7 0 5', 'frames 3',
            'click Player/GetInZone/GetIn/GetIn', 'frames 1', 'expect active UI/CarUI true']


def drive(n, work):
    name, wheelbase = town_cars.CARS[n - 1][0], town_cars.CARS[n - 1][7]
    script = pick(n)
    p, _, _ = follow(script, PATH, work, wheelbase, sides=SIDES)
    script += ['expect-speed Player 0 1', 'expect-near Player %.1f 0 %.1f 2' % p,
               '# Back where it started.', 'expect-near Player %.1f 0 %.1f 4' % START]
    if math.dist(p, START) > 4:
        raise SystemExit('%s: stopped %.1f m from the start' % (name, math.dist(p, START)))
    title = ['# Car %d (%s), picked in the showroom, driven round the block west of the square with' % (n, name),
             '# throttle and steering only, and back to its start. Each corner is checked on the way.',
             '# Written by tools/make_drive_scenarios.py; edit that, not this.', '']
    return name, title + script, len([line for line in script if line.startswith('drive ')]) * CHUNK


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
    text = run(script + ['expect text %s "?"' % p for p in paths], work)
    return [re.search(r'text of ' + re.escape(p) + r' is "([^"]*)"', text).group(1) for p in paths]


def freight(work):
    wheelbase = town_cars.CARS[0][7]
    script = ['# A freight job end to end, driven: the car from its start to the job board, the job drawn',
              '# and taken, out along the highway to the pick-up, the load hitched, back into town to the',
              '# delivery, paid, and home again, with throttle and steering only.',
              '# Written by tools/make_drive_scenarios.py; edit that, not this.', '',
              'load cidade', 'frames 1', 'expect money 0'] + get_in()
    follow(script, BOARD, work, wheelbase, sides=['East along the avenue to the job board'])
    script += ['expect active Zones/JobBoard/JobBoard true', 'click Zones/JobBoard/JobBoard/Draw']
    fetch_name, deliver_name = probe_texts(script, work, ['Zones/JobBoard/JobBoard/Fetch', 'Zones/JobBoard/JobBoard/Deliver'])
    i, k = FETCH.index(fetch_name), DELIVER.index(deliver_name)
    fetch, spot = scene_place('freight-fetch%d' % i), scene_place('freight-deliver%d' % k)
    script += ['# The draw: %s to %s, %d.' % (fetch_name, deliver_name, PAY[i]),
               'expect text Zones/JobBoard/JobBoard/Fetch "%s"' % fetch_name,
               'expect text Zones/JobBoard/JobBoard/Deliver "%s"' % deliver_name,
               'click Zones/JobBoard/JobBoard/Accept', 'frames 1', 'expect active Zones/FreightPickUp true']
    at_pickup, _, _ = follow(script, to_fetch(fetch), work, wheelbase, cruise=80, sides=[
        'Across the avenue into the eastbound lane', 'Out along the highway', 'Over to the pick-up', 'Stop'])
    script += ['expect active Zones/FreightPickUp/FreightPickUp true', 'click Zones/FreightPickUp/FreightPickUp/Take',
               'frames 1', 'expect active Player/JobTrailer true', 'expect active Zones/FreightDelivery true']
    stop, _, _ = follow(script, to_delivery(at_pickup, spot), work, wheelbase, cruise=70, sides=[
        'Round across the highway', 'Into the westbound lane', 'Onto the highway, westbound', 'West along the highway and the avenue', 'Down the cross street',
        'Along the delivery street', 'Over to the delivery', 'Stop'])
    script += ['expect active Zones/FreightDelivery/FreightDelivery true', 'click Zones/FreightDelivery/FreightDelivery/Finish',
               'expect money %d' % PAY[i], 'frames 1', 'expect store Dinheiro %d' % PAY[i],
               'expect active Player/JobTrailer false']
    c = street_of(spot)
    along = 1 if spot[0] > min((k for k in STREETS if abs(k - spot[0]) >= 25), key=lambda k: abs(k - spot[0])) else -1
    follow(script, home_path(stop, c, along), work, wheelbase, sides=[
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
    name, lines, seconds = drive(n, work)
    path = os.path.join(ROOT, 'tests', 'scenarios', 'town_drive_car%02d.vsc' % n)
    with open(path, 'w') as f:
        f.write('\n'.join(lines) + '\n')
    return '%-8s round the block in %.1f s of driving' % (name, seconds)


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
        lines = freight(tempfile.mkdtemp(prefix='vilarejo-freight-'))
        with open(os.path.join(ROOT, 'tests', 'scenarios', 'town_freight_driven.vsc'), 'w') as f:
            f.write('\n'.join(lines) + '\n')
        print('freight: %.1f s of driving' % (len([line for line in lines if line.startswith('drive ')]) * CHUNK))
        return
    lo, hi = (int(v) for v in args.cars.split('-'))
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for line in pool.map(one, range(lo, hi + 1)):
            print(line)


if __name__ == '__main__':
    main()
