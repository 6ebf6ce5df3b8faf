#!/usr/bin/env python3
"""Writes tests/scenarios/town_job_*.vsc: each job finished from a fresh save by a player who
follows only what the screen shows. On foot from the town's start to the car or the motorbike,
the job taken from the phone or the board it shows the way to, and every leg driven, ridden or
walked along the route the GPS draws (tools/gps_driver.py) to the place where it ends, where
the place's panel is used; paid at the end. Only `walk` and `drive` move anything. Run it after
a release build whenever the town, the jobs or the GPS change:

    python3 tools/make_job_scenarios.py [--only freight|moto|ride|gas|tow] [--jobs 5]
"""
import argparse
import concurrent.futures
import os
import re
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game_probe  # noqa: E402
import gps_driver  # noqa: E402
import make_gps_scenarios as to_places  # noqa: E402
import town_cars  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# How long the driver waits for a leg's route to show (the job's trigger switches the GPS on
# two seconds after its zone or marker shows).
ROUTE_WAIT = 8.0
CAR = ('Player', town_cars.CARS[0][7], town_cars.STEER, gps_driver.KERB)
MOTO = ('Moto', to_places.MOTO_WHEELBASE, to_places.MOTO_STEER, to_places.MOTO_KERB)
TRUCK = ('GasTruck/Truck', 3.4, 30.0, gps_driver.KERB)

# Each job as steps: ('get_in',), ('get_on',), ('note', text), ('click', path), ('gps', button):
# the phone's GPS button, ('leg', vehicle, panel): wait for the route, follow it to arrival and
# see the place's panel, ('paid',): the money has grown, ('line', text): a line as it stands.
JOBS = {
    'freight': ('A freight job: the phone\'s GPS to the job board, a job drawn and taken there, then along the route '
                'the GPS gives to the pick-up, the load taken, along the next route to the delivery, paid.', [
        ('get_in',), ('note', 'The phone\'s GPS to the job board.'), ('gps', 'JobBoard'),
        ('leg', CAR, 'Zones/JobBoard/JobBoard'),
        ('click', 'Zones/JobBoard/JobBoard/Draw'), ('click', 'Zones/JobBoard/JobBoard/Accept'),
        ('note', 'To the pick-up the GPS shows.'), ('leg', CAR, 'Zones/FreightPickUp/FreightPickUp'),
        ('click', 'Zones/FreightPickUp/FreightPickUp/Take'),
        ('note', 'To the delivery the GPS shows.'), ('leg', CAR, 'Zones/FreightDelivery/FreightDelivery'),
        ('click', 'Zones/FreightDelivery/FreightDelivery/Finish'), ('paid',)]),
    'moto': ('Motorbike deliveries: on the motorbike, the job from the phone, along the route the GPS gives to the '
             'pick-up, the order taken, along the next route to the delivery, paid.', [
        ('get_on',), ('click', 'UI/Phone/Deliveries'),
        ('note', 'To the pick-up the GPS shows.'), ('leg', MOTO, 'Zones/MotoPickUp/MotoPickUp'),
        ('click', 'Zones/MotoPickUp/MotoPickUp/Take'),
        ('note', 'To the delivery the GPS shows.'), ('leg', MOTO, 'Zones/MotoDelivery/MotoDelivery'),
        ('click', 'Zones/MotoDelivery/MotoDelivery/Complete'), ('paid',), ('click', 'UI/Phone/StopDeliveries')]),
    'ride': ('Ride-hailing: in the car, the job from the phone, along the route the GPS gives to the passenger, '
             'picked up, along the next route to the drop-off, paid.', [
        ('get_in',), ('click', 'UI/Phone/RideHailing'),
        ('note', 'To the passenger the GPS shows.'), ('leg', CAR, 'Zones/RidePickUp/RidePickUp'),
        ('click', 'Zones/RidePickUp/RidePickUp/Pick'),
        ('note', 'To the drop-off the GPS shows.'), ('leg', CAR, 'Zones/RideDropOff/RideDropOff'),
        ('click', 'Zones/RideDropOff/RideDropOff/Drop'), ('paid',), ('click', 'UI/Phone/StopRide')]),
    'gas': ('Gas deliveries: in the car, the phone\'s GPS to the gas depot, the truck taken there, then along the '
            'route the GPS gives to each customer in turn, paid for each cylinder.', [
        ('get_in',), ('note', 'The phone\'s GPS to the gas depot.'), ('gps', 'GasDepot'),
        ('leg', CAR, 'Zones/GasDepot/GasDepot'), ('click', 'Zones/GasDepot/GasDepot/Work')]
        + [s for k in range(6) for s in (
            ('note', 'To customer %d the GPS shows.' % (k + 1)), ('leg', TRUCK, 'Zones/GasDelivery/GasDelivery'),
            ('click', 'Zones/GasDelivery/GasDelivery/Deliver'), ('paid',))]),
    'tow': ('The tow service: the phone\'s GPS to the tow office, a tow to the fuel station bought there (charged '
            'with no check, as the service does), the car towed.', [
        ('get_in',), ('note', 'The phone\'s GPS to the tow office.'),
        ('gps', 'TowOffice'), ('leg', CAR, 'Zones/TowOffice/TowOffice'),
        ('click', 'Zones/TowOffice/TowOffice/Tow/Fuel'), ('frames', 3), ('paid_less',)]),
}


# A new player's way into the town: the menu's play button, and the showroom's start button of
# the car every save owns.
START = ['# From the menu to the showroom, and into the town with the first car.', 'load menu', 'frames 1',
         'click UI/Play', 'frames 3', 'click UI/Showroom/Panels/Panel1/Start', 'frames 2', 'shell expect scene cidade']


def money(script, work):
    out = game_probe.play('\n'.join(script) + '\n', work)
    m = re.search(r'^money: (-?[0-9.]+)', out.stdout, re.M)
    if not m:
        raise gps_driver.Lost('the probe did not report the money:\n' + (out.stdout + out.stderr)[-2000:])
    return float(m.group(1))


def wait_for_route(script, work, vehicle):
    """Waits, half a second at a time, until the GPS draws a route."""
    waited = 0.0
    while gps_driver.probe(script, work, vehicle)[3] is None:
        if waited >= ROUTE_WAIT:
            raise gps_driver.Lost('no route shows within %g s' % ROUTE_WAIT)
        script.append('wait 0.5')
        waited += 0.5


def job(name, work):
    text, steps = JOBS[name]
    script = ['# ' + line for line in wrap(text)] + [
        '# Written by tools/make_job_scenarios.py; edit that, not this.', '']
    prelude = [s[1] for s in steps if s[0] == 'line']
    script += prelude + START
    before = 0.0
    for step in steps:
        kind = step[0]
        if kind == 'get_in':
            to_places.get_in(script, work)
        elif kind == 'get_on':
            to_places.get_on(script, work)
        elif kind == 'note':
            script += ['', '# ' + step[1]]
        elif kind == 'click':
            script += ['click ' + step[1], 'frames 1']
        elif kind == 'frames':
            script.append('frames %d' % step[1])
        elif kind == 'gps':
            script += ['click UI/Phone/GpsPanel/%s' % step[1], 'frames 1']
        elif kind == 'leg':
            (vehicle, wheelbase, steer, kerb), panel = step[1], step[2]
            if not before:
                before = money(script, work)
            wait_for_route(script, work, vehicle)
            script.append('expect-guidance GPS on')
            gps_driver.follow_route(script, work, vehicle, wheelbase, steer_max=steer, kerb=kerb, panel=panel,
                                    on_arrival=['expect-guidance GPS off', 'expect active UI/Arrival true'])
            script += ['expect-speed %s 0 1' % vehicle, 'expect active %s true' % panel]
        elif kind in ('paid', 'paid_less'):
            now = money(script, work)
            if (now <= before) if kind == 'paid' else (now >= before):
                raise gps_driver.Lost('the money went from %g to %g' % (before, now))
            script.append('expect money %g' % now)
            before = now
    return script


def wrap(text, width=95):
    lines, line = [], ''
    for word in text.split():
        if line and len(line) + 1 + len(word) > width:
            lines.append(line)
            line = word
        else:
            line = (line + ' ' + word).strip()
    return lines + [line]


def one(name):
    work = tempfile.mkdtemp(prefix='vilarejo-job-%s-' % name)
    try:
        script = job(name, work)
    except gps_driver.Lost as e:
        return '%-8s NOT FINISHED: %s' % (name, str(e).splitlines()[0])
    with open(os.path.join(ROOT, 'tests', 'scenarios', 'town_job_%s.vsc' % name), 'w') as f:
        f.write('\n'.join(script) + '\n')
    seconds = sum(float(line.split()[3]) for line in script if line.startswith(('drive ', 'walk ')))
    return '%-8s finished after %5.1f s of walking and driving' % (name, seconds)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--exe', default=game_probe.EXE)
    parser.add_argument('--jobs', type=int, default=5)
    parser.add_argument('--only', choices=sorted(JOBS))
    args = parser.parse_args()
    game_probe.EXE = args.exe
    names = [args.only] if args.only else list(JOBS)
    failed = False
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for line in pool.map(one, names):
            print(line)
            failed |= 'NOT FINISHED' in line
    sys.exit(1 if failed else 0)


if __name__ == '__main__':
    main()
