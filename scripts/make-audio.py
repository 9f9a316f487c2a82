#!/usr/bin/env python3
"""Synthesises the game's sound effects and music loops into content/Audio, 22,050 samples a
second, mono, 16 bits. Run by scripts/make-assets; the outputs are committed.

Every note has an envelope (attack, decay, sustain, release), never a raw wave. Effects peak at
-3 dBFS, music at -9 dBFS, so effects stand about 6 dB above the music. A track is a whole
number of bars; the tails of its last notes are folded back onto its start, so it loops
without a seam."""
import array
import math
import pathlib
import random
import sys
import wave

RATE = 22050
ROOT = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "content/Audio")


def frequency(note):
    """A note name such as C4, F#3 or Bb5."""
    names = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
    semitone = names[note[0]]
    rest = note[1:]
    if rest.startswith("#"):
        semitone, rest = semitone + 1, rest[1:]
    elif rest.startswith("b"):
        semitone, rest = semitone - 1, rest[1:]
    midi = 12 * (int(rest) + 1) + semitone
    return 440.0 * 2 ** ((midi - 69) / 12)


def envelope(t, length, attack, decay, sustain, release):
    if t < attack:
        level = t / attack
    elif t < attack + decay:
        level = 1 - (1 - sustain) * (t - attack) / decay
    else:
        level = sustain
    if t > length:
        level *= max(0.0, 1 - (t - length) / release)
    return level


WAVES = {
    "sine": lambda p: math.sin(2 * math.pi * p),
    "triangle": lambda p: 4 * abs(p - math.floor(p + 0.5)) - 1,
    # A square softened by its first harmonics only: bright without buzzing.
    "soft-square": lambda p: (math.sin(2 * math.pi * p) + math.sin(6 * math.pi * p) / 3 + math.sin(10 * math.pi * p) / 5) * 0.8,
    "saw": lambda p: (math.sin(2 * math.pi * p) + math.sin(4 * math.pi * p) / 2 + math.sin(6 * math.pi * p) / 3) * 0.6,
}


def tone(buffer, start, length, pitch, wave_name="sine", volume=0.5, adsr=(0.005, 0.05, 0.6, 0.08), sweep=1.0, vibrato=0.0, wrap=False):
    """Adds a note to the buffer at start seconds; sweep multiplies the pitch over the note."""
    attack, decay, sustain, release = adsr
    total = length + release
    first = int(start * RATE)
    count = int(total * RATE)
    shape = WAVES[wave_name]
    phase = 0.0
    for i in range(count):
        t = i / RATE
        f = pitch * (sweep ** min(1.0, t / max(length, 1e-6)))
        if vibrato:
            f *= 1 + 0.006 * math.sin(2 * math.pi * vibrato * t)
        phase += f / RATE
        at = first + i
        if wrap:
            at %= len(buffer)
        elif at >= len(buffer):
            break
        buffer[at] += volume * envelope(t, length, attack, decay, sustain, release) * shape(phase % 1.0)


def noise(buffer, start, length, volume, decay_time, seed, low_pass=0.5, wrap=False):
    rnd = random.Random(seed)
    first = int(start * RATE)
    smoothed = 0.0
    for i in range(int(length * RATE)):
        t = i / RATE
        smoothed += low_pass * (rnd.uniform(-1, 1) - smoothed)
        at = first + i
        if wrap:
            at %= len(buffer)
        elif at >= len(buffer):
            break
        buffer[at] += volume * math.exp(-t / decay_time) * smoothed


def write(path, buffer, peak_db):
    peak = max(1e-9, max(abs(v) for v in buffer))
    gain = 10 ** (peak_db / 20) / peak
    samples = array.array("h", (int(max(-32767, min(32767, v * gain * 32767))) for v in buffer))
    path.parent.mkdir(parents=True, exist_ok=True)
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(samples.tobytes())


def effect(name, seconds, draw):
    buffer = [0.0] * int(seconds * RATE)
    draw(buffer)
    write(ROOT / "Sounds" / f"{name}.wav", buffer, -3)


def effects():
    pluck = (0.002, 0.08, 0.25, 0.15)
    effect("jump", 0.22, lambda b: tone(b, 0, 0.12, 420, "soft-square", 0.4, (0.003, 0.05, 0.5, 0.06), sweep=2.0))
    effect("double-jump", 0.26, lambda b: (tone(b, 0, 0.14, 620, "soft-square", 0.4, (0.003, 0.05, 0.5, 0.07), sweep=2.2),
                                             tone(b, 0.05, 0.12, 1240, "sine", 0.25, (0.003, 0.05, 0.4, 0.06), sweep=1.5)))
    # The coin's two-note ding; a quick chain climbs a step each coin (coin-2 to coin-5).
    for step, (low, high) in enumerate((("B5", "E6"), ("C#6", "F#6"), ("D#6", "G#6"), ("E6", "A6"), ("F#6", "B6")), start=1):
        name = "collect-coin" if step == 1 else f"collect-coin-{step}"
        effect(name, 0.32, lambda b, low=low, high=high: (tone(b, 0, 0.06, frequency(low), "sine", 0.5, pluck),
                                                          tone(b, 0.06, 0.12, frequency(high), "sine", 0.55, pluck)))
    def box(b, notes):
        noise(b, 0, 0.08, 0.6, 0.02, 3, 0.3)
        tone(b, 0, 0.05, 180, "sine", 0.6, (0.001, 0.04, 0.1, 0.05), sweep=0.5)
        for i, note in enumerate(notes):
            tone(b, 0.06 + 0.06 * i, 0.12, frequency(note), "sine", 0.3, pluck, vibrato=6)
    effect("coins-box-pick-up", 0.6, lambda b: box(b, ("G5", "B5", "D6", "G6")))
    effect("lives-box-pick-up", 0.6, lambda b: box(b, ("C5", "E5", "G5", "C6")))
    effect("promo-box-pick-up", 0.6, lambda b: box(b, ("C6", "E6", "G6", "C7", "G6")))
    effect("magnet-bonus", 1.0, lambda b: (tone(b, 0, 0.8, 110, "saw", 0.3, (0.05, 0.2, 0.7, 0.15), sweep=2.0, vibrato=7),
                                            tone(b, 0, 0.8, 220, "sine", 0.3, (0.05, 0.2, 0.7, 0.15), sweep=2.0)))
    effect("hit", 0.45, lambda b: (tone(b, 0, 0.12, 150, "sine", 0.8, (0.001, 0.1, 0.2, 0.2), sweep=0.4),
                                   noise(b, 0, 0.25, 0.5, 0.06, 5, 0.25)))
    effect("revive-tick", 0.15, lambda b: (tone(b, 0, 0.02, 1100, "sine", 0.5, (0.001, 0.02, 0.1, 0.05)),
                                           tone(b, 0, 0.02, 1650, "triangle", 0.3, (0.001, 0.015, 0.05, 0.04))))
    effect("revive", 0.6, lambda b: tone(b, 0, 0.4, 300, "triangle", 0.5, (0.02, 0.1, 0.6, 0.15), sweep=3.0, vibrato=8))
    effect("level-win", 1.2, lambda b: [tone(b, 0.12 * i, 0.2 if i < 4 else 0.5, frequency(n), "soft-square", 0.3, pluck)
                                        for i, n in enumerate(("C5", "E5", "G5", "C6", "E6"))])
    effect("level-lose", 1.3, lambda b: [tone(b, 0.18 * i, 0.2 if i < 3 else 0.5, frequency(n), "triangle", 0.4, (0.005, 0.1, 0.5, 0.25))
                                         for i, n in enumerate(("E5", "C5", "A4", "E4"))])
    effect("stage-reward", 1.6, lambda b: [tone(b, 0.1 * i, 0.3 if i < 5 else 0.7, frequency(n), "sine", 0.35, pluck, vibrato=5)
                                           for i, n in enumerate(("G5", "C6", "E6", "G6", "E6", "C7"))])
    effect("button", 0.08, lambda b: (noise(b, 0, 0.02, 0.4, 0.004, 9, 0.6), tone(b, 0, 0.015, 900, "sine", 0.5, (0.001, 0.01, 0.1, 0.02))))


# The music: four chords a bar, eight-bar phrases, a bass line, soft chords, a melody whose
# second phrase varies the first, and a light beat. Each track has its own key, tempo and mood.
TRACKS = {
    "menu": {"bpm": 100, "bars": 14, "chords": ["C4 E4 G4", "A3 C4 E4", "F3 A3 C4", "G3 B3 D4"],
             "scale": ["C5", "D5", "E5", "G5", "A5", "C6"], "lead": "sine", "drums": False, "seed": 1},
    "stage-1": {"bpm": 124, "bars": 16, "chords": ["G3 B3 D4", "E3 G3 B3", "C4 E4 G4", "D4 F#4 A4"],
                "scale": ["G4", "A4", "B4", "D5", "E5", "G5"], "lead": "soft-square", "drums": True, "seed": 2},
    "stage-2": {"bpm": 112, "bars": 16, "chords": ["F3 A3 C4", "D3 F3 A3", "Bb3 D4 F4", "C4 E4 G4"],
                "scale": ["F4", "G4", "A4", "C5", "D5", "F5"], "lead": "triangle", "drums": True, "seed": 3},
    "stage-3": {"bpm": 132, "bars": 18, "chords": ["A3 C4 E4", "F3 A3 C4", "C4 E4 G4", "G3 B3 D4"],
                "scale": ["A4", "C5", "D5", "E5", "G5", "A5"], "lead": "saw", "drums": True, "seed": 4},
    "stage-4": {"bpm": 116, "bars": 16, "chords": ["D3 F#3 A3", "B2 D3 F#3", "G3 B3 D4", "A3 C#4 E4"],
                "scale": ["D5", "E5", "F#5", "A5", "B5", "D6"], "lead": "sine", "drums": True, "seed": 5},
}


def track(name, tune):
    beat = 60 / tune["bpm"]
    bar = 4 * beat
    length = tune["bars"] * bar
    buffer = [0.0] * int(length * RATE)
    rnd = random.Random(tune["seed"])
    phrase = []
    for _ in range(8):
        phrase.append([rnd.randrange(len(tune["scale"])) if rnd.random() < 0.8 else None for _ in range(8)])
    for index in range(tune["bars"]):
        start = index * bar
        chord = tune["chords"][index % len(tune["chords"])].split()
        # Bass: the root on each beat, an octave jump on the off-beats of the second half.
        root = frequency(chord[0]) / 2
        for b in range(4):
            tone(buffer, start + b * beat, beat * 0.8, root * (2 if b % 2 and index >= tune["bars"] // 2 else 1), "triangle", 0.45,
                 (0.005, 0.1, 0.6, 0.1), wrap=True)
        # Chords: a soft pad over the bar.
        for note in chord:
            tone(buffer, start, bar * 0.95, frequency(note), "sine", 0.12, (0.15, 0.3, 0.7, 0.4), vibrato=4, wrap=True)
        # Melody: eighth notes from the phrase; the second half moves each note a step up.
        steps = phrase[index % 8]
        shift = 1 if (index // 8) % 2 else 0
        for i, step in enumerate(steps):
            if step is None:
                continue
            note = tune["scale"][min(len(tune["scale"]) - 1, step + shift)]
            tone(buffer, start + i * beat / 2, beat / 2 * 0.8, frequency(note), tune["lead"], 0.22, (0.01, 0.08, 0.5, 0.12), wrap=True)
        if tune["drums"]:
            for b in range(4):
                at = start + b * beat
                if b % 2 == 0:
                    tone(buffer, at, 0.08, 110, "sine", 0.7, (0.001, 0.08, 0.0, 0.05), sweep=0.45, wrap=True)
                else:
                    noise(buffer, at, 0.12, 0.35, 0.04, index * 4 + b, 0.5, wrap=True)
                noise(buffer, at + beat / 2, 0.04, 0.15, 0.012, 1000 + index * 4 + b, 0.9, wrap=True)
    write(ROOT / "Music" / f"{name}.wav", buffer, -9)
    return length


if __name__ == "__main__":
    effects()
    for name, tune in TRACKS.items():
        seconds = track(name, tune)
        print(f"{name}: {seconds:.1f} s")
