#!/usr/bin/env python3
"""Writes the feel scenarios, tests/scenarios/feel_*.vsc, one per measure, over the fifteen cars
of tests/scenes/feel.json (built as the town builds them, tools/town_cars.py):

  feel_acceleration  0-100 km/h takes from 6 to 15 s
  feel_top_speed     a minute of full throttle ends between 110 and 210 km/h
  feel_braking       the pedal down at 100 km/h stops the car in 34 to 48 m, in its class's band
                     (the dearer the class, the shorter)
  feel_turn          a full-lock turn at 40 km/h rolls the body 2 to 6 degrees out of the turn
  feel_tap           a 0.2 s tap of the steering key at 60 km/h turns the car less than 10 degrees
  feel_coast         let go at 50 km/h, the car coasts to a stop in 100 to 200 m
  feel_reverse       reverse tops out at about 20 km/h (17 to 22)

The scenarios hold the targets, not the figures of today's tuning: the speeds are reached with
`drive-to` (the game's driver on the arrow keys) and the distances and turns measured from a
`mark`, so a retune that keeps the targets keeps them passing. The tool measures each figure in
the game first (with `print`), refuses to write a scenario whose target a car misses, and prints
the figures. Run it after a release build whenever the cars' builds or the vehicle kit change:

    python3 tools/make_feel_scenarios.py [--exe build/release/vilarejo]
"""
import argparse
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game_probe  # noqa: E402
import make_feel_scene as scene  # noqa: E402
import town_cars  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WORK = tempfile.mkdtemp(prefix='vilarejo-feel-')
CARS = range(len(town_cars.CARS))
STEP = 0.1                   # seconds between the speeds read on a run
TAP_FRAMES = 12              # the steering key's tap: 0.2 s at the scenarios' 60 frames a second
BAND = 1.5                   # metres either side of its class's stop a car's braking may fall
BRAKING = (34.0, 48.0)


def name(car):
    return town_cars.CARS[car][0]


def fmt(v):
    return '%g' % round(v, 2)


def probe(lines):
    return game_probe.prints('\n'.join(lines) + '\n', WORK)


def start(car):
    """The feel ground with only this car shown (the keys drive every car that is)."""
    return ['load feel', 'frames 2'] + ['activate Car%d false' % k for k in CARS if k != car]


def up_to(car, kmh, z):
    """The car driven up its lane to z at kmh."""
    return ['drive-to %g %g %g Car%d' % (scene.LANE * car, z, kmh, car)]


def header(title, lines):
    return ['# ' + line for line in title.strip().splitlines()] + ['# Written by tools/make_feel_scenarios.py; edit that, not this.', ''] + lines


def check(ok, car, what):
    if not ok:
        raise SystemExit('%s: %s' % (name(car), what))


def acceleration():
    out = []
    for car in CARS:
        lines = start(car)
        for _ in range(int(16 / STEP)):
            lines += ['drive 1 0 %g Car%d' % (STEP, car), 'print speed Car%d' % car]
        curve = game_probe.values(probe(lines), 'speed')
        t = next((STEP * (k + 1) for k, v in enumerate(curve) if v >= 100), None)
        check(t is not None and 6 <= t <= 15, car, '0-100 km/h in %s s, outside 6 to 15 s' % t)
        print('0-100 km/h  %-8s %5.1f s' % (name(car), t))
        out += ['# %s: 100 km/h after %s s.' % (name(car), fmt(t)), 'load feel', 'frames 2',
                'drive 1 0 6 Car%d' % car, 'expect-speed Car%d 0 99.99' % car,
                'drive 1 0 9 Car%d' % car, 'expect-speed Car%d 100 400' % car, '']
    return header('Each car from a standstill at full throttle: under 100 km/h after 6 s, over it by 15 s.', out)


def top_speed():
    out = []
    for car in CARS:
        v = game_probe.values(probe(start(car) + ['drive 1 0 60 Car%d' % car, 'print speed Car%d' % car]), 'speed')[0]
        check(110 <= v <= 210, car, '%.1f km/h after a minute, outside 110 to 210' % v)
        print('top speed   %-8s %5.1f km/h (set %d)' % (name(car), v, town_cars.CARS[car][2]))
        out += ['# %s: %s km/h after a minute (its build says %d).' % (name(car), fmt(v), town_cars.CARS[car][2]),
                'load feel', 'frames 2', 'drive 1 0 60 Car%d' % car, 'expect-speed Car%d 110 210' % car, '']
    return header('Each car a minute at full throttle down the long flat: its speed ends between 110 and 210 km/h.', out)


def braking():
    out = []
    for car in CARS:
        kind = town_cars.CLASS_OF[car]
        target = town_cars.CLASSES[kind]['stop']
        lo, hi = max(BRAKING[0], target - BAND), min(BRAKING[1], target + BAND)
        run = start(car) + up_to(car, 100, 450) + ['print speed Car%d' % car, 'mark Car%d' % car, 'print position Car%d' % car,
                                                    'stop Car%d' % car, 'print position Car%d' % car]
        found = probe(run)
        v, (a, b) = game_probe.values(found, 'speed')[0], game_probe.values(found, 'position')
        metres = ((b[0] - a[0]) ** 2 + (b[2] - a[2]) ** 2) ** 0.5
        check(99 <= v <= 101.5, car, 'braked from %.1f km/h, not 100' % v)
        check(lo <= metres <= hi, car, 'stops from 100 km/h in %.1f m, outside its class\'s %g to %g' % (metres, lo, hi))
        print('braking     %-8s %5.1f m from %.1f km/h (%s, %g to %g)' % (name(car), metres, v, kind, lo, hi))
        out += ['# %s (%s): from 100 km/h it stops in %s m; its class stops in %g to %g.' % (name(car), kind, fmt(metres), lo, hi)]
        out += start(car) + up_to(car, 100, 450) + ['expect-speed Car%d 99 101.5' % car, 'mark Car%d' % car, 'stop Car%d' % car,
                                                      'expect-speed Car%d 0 0.5' % car, 'expect-travelled Car%d %g %g' % (car, lo, hi), '']
    return header('''
Each car at 100 km/h brakes with the pedal down until it stands: it stops in 34 to 48 m, within
its class's band (compact and utility cars longest, the quickest cars shortest).''', out)


def turn():
    out = []
    for car in CARS:
        # Towards the middle of the ground: the outer lanes' circles would leave it.
        way = 1 if car < len(CARS) // 2 else -1
        lines = start(car) + up_to(car, 40, 150)
        for _ in range(int(3 / STEP)):
            lines += ['drive 0.8 %d %g Car%d' % (way, STEP, car), 'print tilt Car%d' % car, 'print speed Car%d' % car,
                      'print position Car%d/Roof' % car]
        found = probe(lines)
        tilt, v, roof = game_probe.values(found, 'tilt'), game_probe.values(found, 'speed'), game_probe.values(found, 'position')
        steady = [t[0] * way for t in tilt[10:]]
        check(all(2 <= r <= 6 for r in steady), car, 'rolls %.1f to %.1f degrees in the turn, not 2 to 6' % (min(steady), max(steady)))
        check(min(p[1] for p in roof) > scene.MARKER_HEIGHT - 0.3, car, 'its roof marker drops in the turn')
        print('turn        %-8s roll %.1f to %.1f degrees at %.0f-%.0f km/h' % (name(car), min(steady), max(steady), min(v[10:]), max(v[10:])))
        out += ['# %s: in the turn its body rolls %s to %s degrees.' % (name(car), fmt(min(steady)), fmt(max(steady)))]
        roll = 'expect-roll Car%d %s' % (car, '2 6' if way > 0 else '-6 -2')
        out += start(car) + up_to(car, 40, 150) + ['expect-speed Car%d 36 42' % car, 'drive 0.8 %d 1 Car%d' % (way, car), roll,
                                                   'drive 0.8 %d 2 Car%d' % (way, car), roll, 'expect-speed Car%d 20 45' % car, '']
    return header('''
Each car at 40 km/h turns at full lock on the flat, holding the throttle (right in the lanes
left of the middle, left in the others): its body rolls 2 to 6 degrees out of the turn all
through it (a roll to the left is positive).''', out)


def tap():
    out = []
    for car in CARS:
        run = start(car) + up_to(car, 60, 300) + ['print speed Car%d' % car, 'print heading Car%d' % car,
                                                   'hold right %d' % TAP_FRAMES, 'wait 2', 'print heading Car%d' % car]
        found = probe(run)
        v, (h0, h1) = game_probe.values(found, 'speed')[0], game_probe.values(found, 'heading')
        turned = (h1 - h0 + 540) % 360 - 180
        check(0.5 < turned < 10, car, 'a tap at %.0f km/h turns it %.1f degrees, not under 10' % (v, turned))
        print('tap         %-8s %4.1f degrees at %.0f km/h' % (name(car), turned, v))
        out += ['# %s: a tap at 60 km/h turns it %s degrees.' % (name(car), fmt(turned))]
        out += start(car) + up_to(car, 60, 300) + ['expect-speed Car%d 58 62' % car, 'mark Car%d' % car,
                                                   'hold right %d' % TAP_FRAMES, 'wait 2', 'expect-turned Car%d 0.5 10' % car, '']
    return header('''
Each car at 60 km/h gets a 0.2 s tap of the right arrow key: the steering ramps in and comes
back, so it turns the car right by less than 10 degrees.''', out)


def coast():
    out = []
    for car in CARS:
        run = start(car) + up_to(car, 50, 200) + ['print speed Car%d' % car, 'print position Car%d' % car, 'wait 40',
                                                   'print speed Car%d' % car, 'print position Car%d' % car]
        found = probe(run)
        (v0, v1), (a, b) = game_probe.values(found, 'speed'), game_probe.values(found, 'position')
        metres = ((b[0] - a[0]) ** 2 + (b[2] - a[2]) ** 2) ** 0.5
        check(v1 < 0.5 and 100 <= metres <= 200, car, 'coasts %.1f m from %.0f km/h (%.1f km/h left)' % (metres, v0, v1))
        print('coast       %-8s %5.1f m from %.1f km/h' % (name(car), metres, v0))
        out += ['# %s: from 50 km/h it coasts %s m to a stop.' % (name(car), fmt(metres))]
        out += start(car) + up_to(car, 50, 200) + ['expect-speed Car%d 48 52' % car, 'mark Car%d' % car, 'wait 40',
                                                   'expect-speed Car%d 0 0.5' % car, 'expect-travelled Car%d 100 200' % car, '']
    return header('''
Each car at 50 km/h lets go of the throttle on the flat: the tyres and the engine in gear bring
it to a stop in 100 to 200 m.''', out)


def reverse():
    out = []
    for car in CARS:
        v = game_probe.values(probe(start(car) + ['drive -1 0 8 Car%d' % car, 'print speed Car%d' % car]), 'speed')[0]
        check(17 <= v <= 22, car, 'reverses at %.1f km/h, not about 20' % v)
        print('reverse     %-8s %5.1f km/h' % (name(car), v))
        out += ['# %s: reverses at %s km/h.' % (name(car), fmt(v)), 'load feel', 'frames 2', 'drive -1 0 8 Car%d' % car,
                'expect-speed Car%d 17 22' % car, '']
    return header('Each car from a standstill in reverse at full throttle for 8 s: it goes at about 20 km/h (17 to 22).', out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--exe', default=game_probe.EXE)
    game_probe.EXE = parser.parse_args().exe
    scenarios = {'feel_acceleration': acceleration(), 'feel_top_speed': top_speed(), 'feel_braking': braking(),
                 'feel_turn': turn(), 'feel_tap': tap(), 'feel_coast': coast(), 'feel_reverse': reverse()}
    for file, lines in scenarios.items():
        with open(os.path.join(ROOT, 'tests', 'scenarios', file + '.vsc'), 'w') as f:
            f.write('\n'.join(lines).rstrip() + '\n')


if __name__ == '__main__':
    main()
