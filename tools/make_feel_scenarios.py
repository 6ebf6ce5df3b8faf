#!/usr/bin/env python3
"""Writes the feel scenarios, tests/scenarios/feel_*.vsc, one per measure, over the fifteen cars
of tests/scenes/feel.json (built as the town builds them; the three dearest are the quickest):

  feel_acceleration  0-100 km/h takes from 6 to 15 s
  feel_top_speed     a minute of full throttle ends between 110 and 210 km/h
  feel_braking       full brake from 100 km/h stops in under 60 m
  feel_turn          a full-lock 90-degree turn at 40 km/h on the flat keeps the car upright

It asks the game itself (like tools/make_tour.py): it plays probe scripts whose expectations
must fail and reads the speeds and positions from the failures, checks each figure against its
target (and refuses to write a scenario that misses one), and pins the figures it measured in
the scenarios. It prints the figures. Run it after a release build whenever the cars' builds
or the vehicle kit change:

    python3 tools/make_feel_scenarios.py [--exe build/release/vilarejo]
"""
import argparse
import os
import re
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game_probe  # noqa: E402
import town_cars  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WORK = tempfile.mkdtemp(prefix='vilarejo-feel-')
STEP = 0.1               # seconds between probes
CARS = range(len(town_cars.CARS))
UPRIGHT = 2.7            # the roof marker (3 m up) stays above this: the car leans less than ~25 degrees


def run(lines):
    out = game_probe.play('\n'.join(lines) + '\n', WORK)
    return out.stdout + out.stderr


NUM = game_probe.NUM


def speeds(text):
    return [float(v) for v in re.findall(r'goes at ' + NUM + ' km/h', text)]


def positions(text):
    return [tuple(float(v) for v in m) for m in re.findall(r'is at ' + NUM + ' ' + NUM + ' ' + NUM + ', more than', text)]


def headings(text):
    return [float(m) for m in re.findall(r'local rotation of \S+ is ' + NUM + ' ' + NUM + ' ' + NUM, text)
            for m in [m[1]]] if False else [float(m[1]) for m in re.findall(
                r'local rotation of \S+ is ' + NUM + ' ' + NUM + ' ' + NUM, text)]


def fmt(v):
    return '%g' % round(v, 2)


def speed_curve(car, seconds, throttle=1.0):
    """The car's speed every STEP seconds of holding the throttle from a standstill."""
    lines = ['load feel', 'frames 2']
    for _ in range(int(round(seconds / STEP))):
        lines += ['drive %g 0 %g Car%d' % (throttle, STEP, car), 'expect-speed Car%d -1 -1' % car]
    return speeds(run(lines))


def time_to(curve, kmh):
    return next((STEP * (k + 1) for k, v in enumerate(curve) if v >= kmh), None)


def header(title, lines):
    return ['# ' + line for line in title.strip().splitlines()] + ['# Written by tools/make_feel_scenarios.py; edit that, not this.', ''] + lines


def acceleration(curves):
    out = []
    for car in CARS:
        t = time_to(curves[car], 100)
        name = town_cars.CARS[car][0]
        if t is None or not 6 <= t <= 15:
            raise SystemExit('%s: 0-100 km/h in %s s, outside 6 to 15 s' % (name, t))
        print('0-100 km/h  %-8s %5.1f s' % (name, t))
        out += ['# %s: 100 km/h after %s s.' % (name, fmt(t)), 'load feel', 'frames 2',
                'drive 1 0 6 Car%d' % car, 'expect-speed Car%d 0 99.99' % car,
                'drive 1 0 9 Car%d' % car, 'expect-speed Car%d 100 400' % car, '']
    return header('''
Each car from a standstill at full throttle: under 100 km/h after 6 s, over it by 15 s.''', out)


def top_speed():
    out = []
    for car in CARS:
        lines = ['load feel', 'frames 2', 'drive 1 0 60 Car%d' % car, 'expect-speed Car%d -1 -1' % car]
        v = speeds(run(lines))[0]
        name, top = town_cars.CARS[car][0], town_cars.CARS[car][2]
        if not 110 <= v <= 210:
            raise SystemExit('%s: %.1f km/h after a minute, outside 110 to 210' % (name, v))
        print('top speed   %-8s %5.1f km/h (set %d)' % (name, v, top))
        out += ['# %s: %s km/h after a minute (its build says %d).' % (name, fmt(v), top), 'load feel', 'frames 2',
                'drive 1 0 60 Car%d' % car, 'expect-speed Car%d %s %s' % (car, fmt(max(110, v - 1)), fmt(min(210, v + 1))), '']
    return header('''
Each car a minute at full throttle down the long flat: its speed ends between 110 and 210 km/h.''', out)


def braking(curves):
    out = []
    for car in CARS:
        t = time_to(curves[car], 100)
        start = ['load feel', 'frames 2', 'drive 1 0 %s Car%d' % (fmt(t), car)]
        probe = start + ['expect-speed Car%d -1 -1' % car, 'expect-near Car%d 0 0 0 0' % car]
        for _ in range(int(8 / STEP)):
            probe += ['drive -1 0 %g Car%d' % (STEP, car), 'expect-speed Car%d -1 -1' % car, 'expect-near Car%d 0 0 0 0' % car]
        text = run(probe)
        v, p = speeds(text), positions(text)
        stop = next(k for k in range(1, len(v)) if v[k] < 0.5)
        metres = p[stop][2] - p[0][2]
        name = town_cars.CARS[car][0]
        if not metres < 60:
            raise SystemExit('%s: stops from %.1f km/h in %.1f m, not under 60' % (name, v[0], metres))
        print('braking     %-8s %5.1f m from %.1f km/h in %.1f s' % (name, metres, v[0], stop * STEP))
        # Released as it stops (held longer, the pedal would start reversing), the car stands on its brakes.
        out += ['# %s: from %s km/h it stops in %s m.' % (name, fmt(v[0]), fmt(metres))] + start + [
            'expect-speed Car%d 100 110' % car, 'expect-near Car%d %s 0 %s 0.5' % (car, fmt(p[0][0]), fmt(p[0][2])),
            'drive -1 0 %s Car%d' % (fmt(stop * STEP), car), 'wait 1', 'expect-speed Car%d 0 0.5' % car,
            'expect-near Car%d %s 0 %s 30' % (car, fmt(p[0][0]), fmt(p[0][2] + 30)), '']
    return header('''
Each car at 100 km/h brakes with the pedal down: it stops within 60 m of where it braked.''', out)


def turn(curves):
    out = []
    for car in CARS:
        t = time_to(curves[car], 40)
        start = ['load feel', 'frames 2', 'drive 1 0 %s Car%d' % (fmt(t), car)]
        probe = list(start)
        for _ in range(int(4 / STEP)):
            probe += ['drive 0.3 -1 %g Car%d' % (STEP, car), 'expect-near Car%d/Roof 0 0 0 0' % car,
                      'expect rotation Car%d 0 1 0' % car, 'expect-speed Car%d -1 -1' % car]
        text = run(probe)
        roof, yaw, v = positions(text), headings(text), speeds(text)
        name = town_cars.CARS[car][0]
        turned = next((k for k, h in enumerate(yaw) if 85 <= (360 - h) % 360 <= 180), None)
        if turned is None:
            raise SystemExit('%s: does not turn 90 degrees at full lock' % name)
        lowest = min(r[1] for r in roof[:turned + 1])
        if lowest < UPRIGHT:
            raise SystemExit('%s: rolls in the turn (its roof marker down to %.2f m)' % (name, lowest))
        print('turn        %-8s 90 degrees in %.1f s from %.0f km/h, roof marker never below %.2f m' % (
            name, (turned + 1) * STEP, v[0] if v else 0, lowest))
        out += ['# %s: turns 90 degrees in %s s; its roof marker stays %s m up or more.' % (
            name, fmt((turned + 1) * STEP), fmt(lowest))] + start + ['expect-speed Car%d 40 50' % car]
        quarter = max(1, (turned + 1) // 4)
        done = 0
        for k in range(quarter - 1, turned + 1, quarter):
            out += ['drive 0.3 -1 %s Car%d' % (fmt((k + 1 - done) * STEP), car),
                    'expect-near Car%d/Roof %s %s %s 0.3' % (car, fmt(roof[k][0]), fmt(roof[k][1]), fmt(roof[k][2]))]
            done = k + 1
        out += ['']
    return header('''
Each car at 40 km/h turns a quarter circle at full lock on the flat, easing the throttle:
its roof stays up all through the turn.''', out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--exe', default=game_probe.EXE)
    game_probe.EXE = parser.parse_args().exe
    curves = [speed_curve(car, 16) for car in CARS]
    scenarios = {'feel_acceleration': acceleration(curves), 'feel_top_speed': top_speed(),
                 'feel_braking': braking(curves), 'feel_turn': turn(curves)}
    for name, lines in scenarios.items():
        with open(os.path.join(ROOT, 'tests', 'scenarios', name + '.vsc'), 'w') as f:
            f.write('\n'.join(lines).rstrip() + '\n')


if __name__ == '__main__':
    main()
