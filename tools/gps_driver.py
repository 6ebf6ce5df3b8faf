#!/usr/bin/env python3
"""A driver that goes where the GPS shows, and nothing else: every half second it asks the game
(a probe run of the script so far, tools/game_probe.py) for the route the GPS draws now
(`expect-drawn-route`), where the vehicle is, its heading and speed, and whether a route is
drawn at all; it steers after that route on the right of each street (pure pursuit, like the lane
driver of tools/make_drive_scenarios.py), pulls over to the kerb beside the route's end, where
the destination is, and stops once the GPS has switched itself off on arrival. It never reads
a place's position from the scene and never moves anything (`drive` and `walk` only).

Used by tools/make_gps_scenarios.py; as a library:

    script = [...]                                    # the scenario so far
    walk_to(script, work, (x, z))                     # on foot, to a point (the car's door)
    follow_route(script, work, 'Player', wheelbase)   # then along the drawn route, to arrival
"""
import math
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game_probe  # noqa: E402
import make_drive_scenarios as lane  # noqa: E402
import town_cars  # noqa: E402

NUM = game_probe.NUM
CHUNK = 0.5                # seconds each decision holds
LONG_CHUNK = 1.5           # and on a straight with nothing to do for a while
STRAIGHT = 45.0            # metres clear ahead (no corner, no stop) for a long decision
WALK_CHUNK = 0.25
LOOKAHEAD = 10.0
CRUISE, CORNER = 35.0, 14.0
SLOW_FROM = 20.0           # metres before a corner the car is down to corner speed
GRID = 100                 # the town's streets lie on every hundred metres, both ways
AVENUE_HALF, STREET_HALF = 7.0, 5.0
KERB = 2.0                 # a car pulled over beside a place has its centre this far past the road's edge, in its zone


class Lost(Exception):
    """The driver could not follow the route (no route drawn, stuck, or no arrival)."""


def probe(script, work, vehicle):
    """The game after `script`: (position (x, z), heading in degrees (0 is +z, 90 is +x), speed
    in km/h or None on foot, the drawn route as [(x, z)] or None when it is off)."""
    asks = ['expect-near %s 0 0 0 0' % vehicle, 'expect rotation %s 0 1 0' % vehicle, 'expect-drawn-route GPS "0 0"']
    if vehicle != 'Walking/Person':
        asks.append('expect-speed %s -1 -1' % vehicle)
    out = game_probe.play('\n'.join(script + asks) + '\n', work)
    text = out.stdout + out.stderr
    name = re.escape(vehicle)
    p = re.findall(name + r' is at ' + NUM + ' ' + NUM + ' ' + NUM + ', more than', text)
    r = re.findall(r'local rotation of ' + name + r' is ' + NUM + ' ' + NUM + ' ' + NUM, text)
    d = re.findall(r'the drawn route of GPS is "([^"]*)"', text)
    v = re.findall(name + r' goes at ' + NUM + ' km/h', text)
    if not (p and d):
        raise Lost('the probe did not report the %s and the route:\n%s' % (vehicle, text[-2000:]))
    x, _, z = (float(c) for c in p[-1])
    # A rotation that happens to be the one asked about is not reported: the heading is 1 degree.
    heading = float(r[-1][1]) if r else 1.0
    route = None
    if d[-1] != 'off':
        n = [float(c) for c in d[-1].split()]
        route = list(zip(n[0::2], n[1::2]))
    return (x, z), heading, (float(v[-1]) if v else None), route


def walk_to(script, work, target, within=0.6):
    """Walks the character to target (turning on the spot, then walking at it), appending
    `walk` commands to script."""
    for _ in range(200):
        p, heading, _, _ = probe(script, work, 'Walking/Person')
        dist = math.dist(p, target)
        if dist < within:
            return p
        bearing = math.degrees(math.atan2(target[0] - p[0], target[1] - p[1]))
        off = (bearing - heading + 540) % 360 - 180
        if abs(off) > 20:
            turn = max(-1.0, min(1.0, off / (150 * WALK_CHUNK)))
            script.append('walk 0 %.2f %g' % (turn, WALK_CHUNK))
        else:
            forward = 1.0 if dist > 1.6 * WALK_CHUNK else max(0.2, dist / (1.6 * WALK_CHUNK))
            script.append('walk %.2f %.2f %g' % (forward, max(-1.0, min(1.0, off / 40)), WALK_CHUNK))
    raise Lost('the walker did not reach %s' % (target,))


def route_or_last(route, last, arrived, script, on_arrival):
    """The route to follow and whether guidance has switched off on arrival: once the GPS shows
    no route, the last one drawn, with the lines on_arrival appended the first time."""
    if route is not None:
        return route, arrived
    if last is None:
        raise Lost('no route is drawn')
    if not arrived:
        script.extend(on_arrival)
    return last, True


def walk_route(script, work, lookahead=3.0, limit=600, on_arrival=()):
    """Walks the character along the route the GPS draws, straight at a point a few metres on
    (a walker keeps to no lane), into the place at its end, until guidance has switched itself
    off on arrival and the walker stands where the route ended; appends `walk` commands, and
    the lines on_arrival where the route is first seen gone. Returns (where it stopped, the
    route's last point)."""
    last, arrived = None, False
    for _ in range(limit):
        p, heading, _, route = probe(script, work, 'Walking/Person')
        route, arrived = route_or_last(route, last, arrived, script, on_arrival)
        last = route
        path = [p] + route
        while len(path) > 2 and math.dist(p, path[2]) < math.dist(path[1], path[2]):
            path.pop(1)
        marks = lane.along(path)
        to_end = marks[-1]
        if to_end < 0.8:
            if arrived:
                return p, route[-1]
            raise Lost('stood at the route\'s end at %s but guidance is still on' % (p,))
        target = lane.point_at(min(lookahead, to_end), path, marks)
        bearing = math.degrees(math.atan2(target[0] - p[0], target[1] - p[1]))
        off = (bearing - heading + 540) % 360 - 180
        if abs(off) > 30:
            script.append('walk 0 %.2f %g' % (max(-1.0, min(1.0, off / (150 * WALK_CHUNK))), WALK_CHUNK))
        else:
            forward = 1.0 if to_end > 1.6 * 2 * WALK_CHUNK else max(0.3, to_end / (1.6 * 2 * WALK_CHUNK))
            script.append('walk %.2f %.2f %g' % (forward, max(-1.0, min(1.0, off / 40)), 2 * WALK_CHUNK))
    raise Lost('the walker did not arrive in %d decisions' % limit)


def street_beside(point):
    """The street a place beside the road stands by: ('z', c) for the east-west street at z = c
    (the avenue and the highway at z = 0 included), ('x', c) for a north-south one; the nearer
    grid line wins (places stand on the sidewalk, far from any crossing); out beyond the grid's
    east edge there is only the highway."""
    cz, cx = round(point[1] / GRID) * GRID, round(point[0] / GRID) * GRID
    if abs(point[1] - cz) <= abs(point[0] - cx) or abs(point[0]) > 2 * GRID + GRID / 4:
        return 'z', cz
    return 'x', cx


def half_width(street):
    return AVENUE_HALF if street == ('z', 0) else STREET_HALF


def pull_over_at(end, kerb=KERB):
    """Where the car stops beside the route's end: up on the kerb of the street it lies by, as the
    lane driver of tools/make_drive_scenarios.py pulls over, so the car stands in the place's zone."""
    axis, c = street_beside(end)
    inside = half_width((axis, c)) + kerb
    if axis == 'z':
        return (end[0], c + math.copysign(inside, end[1] - c))
    return (c + math.copysign(inside, end[0] - c), end[1])


def path_of(route, here, kerb=KERB):
    """The path the car drives: on the right of each street through the route's nodes, then to
    the kerb beside its end (the destination, the route's last point)."""
    nodes, end = route[:-1], route[-1]
    stop = pull_over_at(end, kerb)
    if len(nodes) >= 2:
        path = lane.lanes(nodes)
    else:
        path = [nodes[0]] if nodes else []
    path = [here] + path + [stop]
    # Drop the points the car has gone past already: the route's first node is dropped only once
    # the car is nearer the next, and a corner point behind the car sends it back round.
    while len(path) > 2 and math.dist(here, path[2]) < math.dist(path[1], path[2]):
        path.pop(1)
    out = [path[0]]
    for q in path[1:]:
        if math.dist(out[-1], q) > 0.5:
            out.append(q)
    return out, stop


def corners(path):
    """The distance along path of each point where it turns by more than 30 degrees."""
    marks = lane.along(path)
    out = []
    for k in range(1, len(path) - 1):
        a, b, c = path[k - 1], path[k], path[k + 1]
        h0 = math.atan2(b[0] - a[0], b[1] - a[1])
        h1 = math.atan2(c[0] - b[0], c[1] - b[1])
        if abs((math.degrees(h1 - h0) + 540) % 360 - 180) > 30:
            out.append(marks[k])
    return out


def panel_shown(script, work, panel):
    """Whether the place's panel shows after `script`."""
    return game_probe.values(game_probe.prints('\n'.join(script + ['print active ' + panel]) + '\n', work), 'active') == [True]


def follow_route(script, work, vehicle, wheelbase, cruise=CRUISE, steer_max=town_cars.STEER, limit=1500, on_arrival=(),
                 kerb=KERB, panel=None):
    """Drives vehicle along the route the GPS draws until guidance switches itself off on arrival
    and the vehicle has stopped at the kerb where the route led, or, once arrived, wherever the
    place's panel (when given) shows, as a player stops there; appends the `drive` commands to
    script, and the lines on_arrival where the route is first seen gone; kerb: how far past the
    road's edge it pulls over (a motorbike rides further up, its narrow body into the zone).
    Returns (where it stopped, the route's last point as last drawn)."""
    last, arrived, stuck = None, False, 0
    for _ in range(limit):
        p, heading, v, route = probe(script, work, vehicle)
        if arrived and panel and panel_shown(script, work, panel):
            # The place's panel shows: stop here (the engine brakes a car off the throttle).
            if v is not None and v < 1:
                return p, last[-1]
            script.append('drive %.2f 0.00 %g %s' % (-0.3 if v is not None and v > 5 else 0.0, CHUNK, vehicle))
            continue
        # Pushing against something (a kerb, a wall, a parked vehicle) for a second and a half:
        # back off, turning the other way, and try again.
        stuck = stuck + 1 if v < 1.5 and script and script[-1].startswith('drive ') and float(script[-1].split()[1]) > 0.3 else 0
        if stuck >= 3:
            turn = -float(script[-1].split()[2])
            script.append('drive -0.6 %.2f 1.5 %s' % (turn, vehicle))
            stuck = 0
            continue
        # Arrived once the GPS is off: on to the kerb where the route last led, and stop there.
        route, arrived = route_or_last(route, last, arrived, script, on_arrival)
        last = route
        end = route[-1]
        path, stop = path_of(route, p, kerb)
        marks = lane.along(path)
        s, _ = lane.locate(p, path, marks, 0.0)
        to_end = marks[-1] - s
        next_corner = next((c - s for c in corners(path) if c > s + 0.5), None)
        target = lane.point_at(s + LOOKAHEAD, path, marks)
        bearing = math.degrees(math.atan2(target[0] - p[0], target[1] - p[1]))
        alpha = math.radians((bearing - heading + 540) % 360 - 180)
        delta = math.degrees(math.atan(2 * wheelbase * math.sin(alpha) / LOOKAHEAD))
        steer = max(-1.0, min(1.0, delta / steer_max))
        if abs(alpha) > math.radians(60):
            steer = 1.0 if alpha > 0 else -1.0
        ms = v / 3.6
        want = cruise
        if next_corner is not None and next_corner < SLOW_FROM + ms * ms / 10 + ms * CHUNK:
            want = CORNER
        if abs(alpha) > math.radians(60):
            want = min(want, 8.0)
        want = min(want, max(0.0, (to_end - 1.0) * 2.5))
        throttle = max(-1.0, min(1.0, (want - v) / 10))
        # Moving off or creeping up to the kerb: enough throttle to climb it (the engine brakes a
        # car that rolls up to it with the throttle low).
        if v < 1.0 and want > 1.0:
            throttle = max(throttle, 0.5)
        if want == 0 or to_end < 1.5:
            if v < 1 and arrived:
                return p, end
            if v < 1 and math.dist(p, stop) < 4:
                raise Lost('stopped beside the route\'s end at %s but guidance is still on' % (p,))
            throttle = -0.3 if v > 0.3 else 0.0
        clear = min(to_end, next_corner if next_corner is not None else to_end) - ms * ms / 10
        hold = LONG_CHUNK if clear > STRAIGHT + ms * LONG_CHUNK and abs(alpha) < math.radians(6) and abs(want - v) < 5 else CHUNK
        script.append('drive %.2f %.2f %g %s' % (throttle, steer, hold, vehicle))
    raise Lost('%s did not arrive in %d decisions' % (vehicle, limit))
