#!/usr/bin/env python3
"""Writes the game's sounds to assets/sounds/ as small 16-bit mono WAV files.

engine_start   the starter cranking, then the engine catching
motor          a running engine at 1200 rpm (a 40 Hz firing tone), a seamless loop that the
               game plays faster as the revs rise
horn           a two-tone car horn
road_scrape    metal scraping on asphalt, a seamless loop
tyre_squeal    tyres sliding on asphalt, a seamless loop
crash          a car hitting something: a thump, crumpling metal and a ring
music_loop     two bars of music with a clear bass line, a seamless loop

Deterministic (fixed seed), so running it again gives the same bytes.
Usage: tools/make_sounds.py [OUTPUT_FOLDER]
"""
import math
import random
import struct
import sys
import wave
from pathlib import Path

RATE = 22050


def write(folder, name, samples):
    path = folder / f"{name}.wav"
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        peak = max(1e-9, max(abs(s) for s in samples))
        scale = 0.9 / peak if peak > 0.9 else 1.0
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s * scale)) * 32767)) for s in samples))
    print(f"{path}: {len(samples) / RATE:.2f} s")


def engine_tone(t, hz):
    # A few odd and even harmonics give the rumble of a four-cylinder engine.
    return sum(a * math.sin(2 * math.pi * hz * k * t) for k, a in ((1, 0.6), (2, 0.3), (3, 0.15), (4, 0.08)))


def engine_start():
    out, phase = [], 0.0
    n = int(1.6 * RATE)
    for i in range(n):
        t = i / RATE
        if t < 0.7:
            # The starter: a pulsing whine.
            hz = 18 + 10 * t
            s = 0.4 * math.sin(2 * math.pi * 180 * t) * (0.5 + 0.5 * math.sin(2 * math.pi * 9 * t))
        else:
            hz = 40 + 30 * math.exp(-(t - 0.7) * 4)
            s = 0
        phase += hz / RATE
        s += engine_tone(phase / 40.0, 40.0) * (0.3 if t < 0.7 else 0.8)
        fade = min(1.0, (n - i) / (0.05 * RATE))
        out.append(s * fade)
    return out


def engine_running():
    # A four-cylinder at 1200 rpm fires at 40 Hz; the crank's 20 Hz and its odd multiples give
    # the uneven beat of a real engine, a few higher orders its growl. Every part makes whole
    # cycles in one second, so the loop is seamless.
    orders = ((0.5, 0.18), (1, 0.6), (1.5, 0.12), (2, 0.32), (3, 0.2), (4, 0.12), (5, 0.07), (6, 0.05), (8, 0.03))
    phases = [0.0, 0.0, 1.3, 0.4, 2.1, 0.9, 2.7, 1.7, 0.3]
    out = []
    for i in range(RATE):
        t = i / RATE
        s = sum(a * math.sin(2 * math.pi * 40.0 * k * t + p) for (k, a), p in zip(orders, phases))
        out.append(0.8 * s * (0.9 + 0.1 * math.sin(2 * math.pi * 8 * t)))
    return out


def horn():
    n = int(0.8 * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / 0.02, (n - i) / (0.05 * RATE))
        s = sum(math.copysign(1.0, math.sin(2 * math.pi * hz * t)) * 0.25 for hz in (420, 500))
        out.append(s * env)
    return out


def road_scrape(rng):
    # Band-limited noise with a grinding flutter; the ends are cross-faded into a loop.
    n = RATE
    raw, low, band = [], 0.0, 0.0
    for i in range(n + n // 10):
        x = rng.uniform(-1, 1)
        low += 0.25 * (x - low)
        band += 0.05 * (low - band)
        flutter = 0.6 + 0.4 * math.sin(2 * math.pi * 23 * i / RATE) ** 2
        raw.append((low - band) * flutter)
    fade = n // 10
    out = raw[:n]
    for i in range(fade):
        a = i / fade
        out[i] = out[i] * a + raw[n + i] * (1 - a)
    return out


def tyre_squeal(rng):
    # A screech that wanders about 1 kHz with a rough edge of noise; whole cycles of its
    # wobble in one second and the noise cross-faded, so the loop is seamless.
    n = RATE
    out, low = [], 0.0
    phase = 0.0
    raw = []
    for i in range(n + n // 10):
        t = i / RATE
        hz = 1050 + 90 * math.sin(2 * math.pi * 3 * t) + 40 * math.sin(2 * math.pi * 11 * t)
        phase += hz / RATE
        x = rng.uniform(-1, 1)
        low += 0.3 * (x - low)
        tone = math.sin(2 * math.pi * phase) + 0.35 * math.sin(4 * math.pi * phase + 0.5)
        raw.append(0.55 * tone * (0.8 + 0.2 * math.sin(2 * math.pi * 7 * t)) + 0.25 * low)
    fade = n // 10
    out = raw[:n]
    for i in range(fade):
        a = i / fade
        out[i] = out[i] * a + raw[n + i] * (1 - a)
    return out


def crash(rng):
    # A low thump, a burst of crumpling noise that dies away, and a metal ring.
    n = int(0.9 * RATE)
    out, low = [], 0.0
    for i in range(n):
        t = i / RATE
        x = rng.uniform(-1, 1)
        low += 0.4 * (x - low)
        thump = math.sin(2 * math.pi * (45 + 60 * math.exp(-t * 25)) * t) * math.exp(-t * 10)
        crumple = low * math.exp(-t * 7) * (0.6 + 0.4 * abs(math.sin(2 * math.pi * 17 * t)))
        ring = sum(a * math.sin(2 * math.pi * f * t) for f, a in ((613, 0.12), (1377, 0.08), (2210, 0.05))) * math.exp(-t * 5)
        fade = min(1.0, i / 30, (n - i) / (0.05 * RATE))
        out.append((0.8 * thump + 0.9 * crumple + ring) * fade)
    return out


def music_loop():
    # 120 beats a minute, two bars of four beats: a walking bass, a kick on each beat and a
    # soft chord above. Each note starts and ends at silence, so the loop is seamless.
    beat = RATE // 2
    bass = [55.0, 55.0, 65.41, 73.42, 82.41, 73.42, 65.41, 61.74]  # A1 A1 C2 D2 E2 D2 C2 B1
    chords = [(220.0, 261.63, 329.63), (196.0, 246.94, 293.66)]
    out = [0.0] * (beat * len(bass))
    for b, hz in enumerate(bass):
        for i in range(beat):
            t = i / RATE
            env = min(1.0, i / 200) * min(1.0, (beat - i) / 400)
            bass_note = 0.7 * math.sin(2 * math.pi * hz * t) + 0.15 * math.sin(4 * math.pi * hz * t)
            kick = 0.5 * math.sin(2 * math.pi * (50 + 80 * math.exp(-t * 30)) * t) * math.exp(-t * 12)
            chord = sum(0.05 * math.sin(2 * math.pi * f * t) for f in chords[b // 4]) * math.exp(-t * 3)
            out[b * beat + i] = (bass_note + chord) * env + kick * min(1.0, (beat - i) / 400)
    return out


def main():
    folder = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "assets" / "sounds"
    folder.mkdir(parents=True, exist_ok=True)
    rng = random.Random(8)
    write(folder, "engine_start", engine_start())
    write(folder, "motor", engine_running())
    write(folder, "horn", horn())
    write(folder, "road_scrape", road_scrape(rng))
    write(folder, "tyre_squeal", tyre_squeal(rng))
    write(folder, "crash", crash(rng))
    write(folder, "music_loop", music_loop())


if __name__ == "__main__":
    main()
