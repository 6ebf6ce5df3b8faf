#!/usr/bin/env python3
"""Writes the game's sounds to assets/sounds/ as small 16-bit mono WAV files.

engine_start   the starter cranking, then the engine catching
motor          a running engine, a seamless loop
horn           a two-tone car horn
road_scrape    metal scraping on asphalt, a seamless loop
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
    # 40 Hz fundamental: whole cycles in one second, so the loop is seamless.
    return [0.8 * engine_tone(i / RATE, 40.0) * (0.9 + 0.1 * math.sin(2 * math.pi * 8 * i / RATE)) for i in range(RATE)]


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
    write(folder, "music_loop", music_loop())


if __name__ == "__main__":
    main()
