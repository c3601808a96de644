#!/usr/bin/env python3
"""Synthesises the game's own sounds into assets/audio/ (16-bit mono WAV, 22050 Hz) and
writes one AudioClip data asset beside each. Deterministic: the same files on every run.

    tools/gen_sounds.py [--out assets/audio]

throw  a short rising whoosh of filtered noise
hit    the clank of a tin can: a few inharmonic partials dying fast
win    a bright major arpeggio with a held top note
coin   the classic two-note pickup
button a soft click
music_gameplay  an 8-second loop (120 bpm, 4 bars): bass, chords, lead and a light beat;
                it ends where it starts, so looping it has no seam
"""
import argparse
import json
import math
import os
import random
import struct
import wave

RATE = 22050


def write_wav(path, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    # Leave headroom: mixing several sounds must not clip.
    scale = 0.8 / peak if peak > 0.8 else 1.0
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s * scale)) * 32767)) for s in samples))


def envelope(i, n, attack, release):
    t = i / RATE
    left = (n - i) / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    r = min(1.0, left / release) if release > 0 else 1.0
    return a * r


def throw():
    rng = random.Random(1)
    n = int(0.35 * RATE)
    out = []
    low = 0.0
    band = 0.0
    for i in range(n):
        x = rng.uniform(-1, 1)
        # A band-pass sweeping upwards: two one-pole filters whose corner rises with time.
        f = 300 + 2500 * (i / n) ** 1.5
        k = 1 - math.exp(-2 * math.pi * f / RATE)
        low += k * (x - low)
        band += 0.5 * k * (low - band)
        out.append((low - band) * 2.5 * envelope(i, n, 0.08, 0.15))
    return out


def hit():
    n = int(0.4 * RATE)
    partials = [(523.0, 1.0, 18), (1187.0, 0.6, 24), (1730.0, 0.4, 30), (2650.0, 0.25, 40)]
    rng = random.Random(2)
    out = []
    for i in range(n):
        t = i / RATE
        s = sum(a * math.exp(-d * t) * math.sin(2 * math.pi * f * t) for f, a, d in partials)
        # The knock of the impact.
        s += rng.uniform(-1, 1) * math.exp(-120 * t) * 0.8
        out.append(s)
    return out


def tone(freq, t, shape="sine"):
    phase = (freq * t) % 1.0
    if shape == "square":
        return 1.0 if phase < 0.5 else -1.0
    if shape == "triangle":
        return 4 * abs(phase - 0.5) - 1
    return math.sin(2 * math.pi * phase)


def note(freq, seconds, shape="sine", attack=0.005, release=0.05, vibrato=0.0):
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        f = freq * (1 + vibrato * math.sin(2 * math.pi * 5.5 * t))
        out.append(tone(f, t, shape) * envelope(i, n, attack, release))
    return out


def mix_into(buf, samples, start, gain=1.0):
    for i, s in enumerate(samples):
        j = start + i
        if j < len(buf):
            buf[j] += s * gain


def win():
    notes = [523.25, 659.25, 783.99, 1046.5]
    n = int(1.2 * RATE)
    out = [0.0] * n
    for k, f in enumerate(notes):
        length = 0.9 if k == len(notes) - 1 else 0.16
        mix_into(out, note(f, length, "triangle", release=0.3 if k == 3 else 0.05, vibrato=0.004 if k == 3 else 0),
                 int(k * 0.1 * RATE), 0.6)
        mix_into(out, note(f * 2, length, "sine", release=0.3), int(k * 0.1 * RATE), 0.2)
    return out


def coin():
    out = note(987.77, 0.07, "square", release=0.01)
    out += note(1318.5, 0.25, "square", release=0.2)
    return [s * 0.4 for s in out]


def button():
    n = int(0.05 * RATE)
    return [math.sin(2 * math.pi * 1800 * i / RATE) * math.exp(-90 * i / RATE) for i in range(n)]


def music():
    bpm = 120
    beat = 60 / bpm
    bars = 4
    n = int(bars * 4 * beat * RATE)
    out = [0.0] * n
    # C  Am  F  G, one bar each.
    chords = [[261.63, 329.63, 392.0], [220.0, 261.63, 329.63], [174.61, 220.0, 261.63], [196.0, 246.94, 293.66]]
    bass = [130.81, 110.0, 87.31, 98.0]
    lead = [
        [659.25, 783.99, 659.25, 523.25], [523.25, 659.25, 587.33, 523.25],
        [440.0, 523.25, 587.33, 523.25], [493.88, 587.33, 783.99, 587.33],
    ]
    for bar in range(bars):
        t0 = bar * 4 * beat
        for b in range(4):
            start = int((t0 + b * beat) * RATE)
            mix_into(out, note(bass[bar], beat * 0.9, "triangle", release=0.08), start, 0.35)
            for f in chords[bar]:
                mix_into(out, note(f, beat * 0.45, "sine", attack=0.01, release=0.1), start, 0.08)
            mix_into(out, note(lead[bar][b], beat * 0.8, "square", release=0.12), start, 0.07)
            # Kick on every beat, a hat off the beat.
            kick = [math.sin(2 * math.pi * (60 + 90 * math.exp(-30 * i / RATE)) * i / RATE) * math.exp(-12 * i / RATE)
                    for i in range(int(0.2 * RATE))]
            mix_into(out, kick, start, 0.35)
            rng = random.Random(bar * 4 + b)
            hat = [rng.uniform(-1, 1) * math.exp(-60 * i / RATE) for i in range(int(0.05 * RATE))]
            mix_into(out, hat, start + int(beat / 2 * RATE), 0.08)
    # The tail of the last notes fades out before the loop point so the seam is silent.
    fade = int(0.03 * RATE)
    for i in range(fade):
        out[n - 1 - i] *= i / fade
        out[i] *= i / fade
    return out


SOUNDS = {
    "throw": throw,
    "hit": hit,
    "win": win,
    "coin": coin,
    "button": button,
    "music_gameplay": music,
}


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(root, "assets", "audio"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for name, make in SOUNDS.items():
        write_wav(os.path.join(args.out, name + ".wav"), make())
        with open(os.path.join(args.out, name + ".json"), "w") as f:
            json.dump({"type": "AudioClip", "file": "audio/" + name + ".wav"}, f)
            f.write("\n")
        print("wrote", os.path.join(args.out, name + ".wav"))


if __name__ == "__main__":
    main()
