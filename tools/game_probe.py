"""Plays a probe script in the built game, headless on a fresh save, for the tools that write
scenarios by driving the game (make_drive_scenarios.py, make_feel_scenarios.py, make_tour.py)."""
import json
import os
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
EXE = os.path.join(ROOT, 'build', 'release', 'vilarejo')
# A number as the game prints it in its expectations' messages.
NUM = r'(-?[0-9.]+(?:E[-+]?[0-9]+)?)'


def play(text, work):
    """Runs the script `text` from `work` (its probe.vsc and probe.sqlite); the finished process."""
    script = os.path.join(work, 'probe.vsc')
    with open(script, 'w') as f:
        f.write(text)
    return subprocess.run([EXE, 'run', '--headless', '--script', script, '--save', os.path.join(work, 'probe.sqlite'),
                           '--fresh-save'], capture_output=True, text=True, cwd=ROOT)


def prints(text, work):
    """Plays `text` and returns what its `print` commands wrote: a list of {'frame', 'print',
    'path', 'value'}, in order; exits with the game's errors when it could not play."""
    out = play(text, work)
    found = [json.loads(line) for line in out.stdout.splitlines() if line.startswith('{"frame":')]
    if out.returncode not in (0, 1) or ('script failures' not in out.stdout):
        raise SystemExit('the probe did not play:\n' + out.stderr[-3000:])
    return found


def values(found, what, path=None):
    """The values printed for `what` (and path, when given), in order."""
    return [p['value'] for p in found if p['print'] == what and (path is None or p['path'] == path)]
