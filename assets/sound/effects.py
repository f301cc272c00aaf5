"""Recipes of the twelve effects.

Each is authored at the rate the game plays it (the effect table's rate,
or the middle of its range), so it sounds as meant when played back.
"""
import math

from synth import concat, const, envelope, glide, highpass, lowpass, mix, noise, pluck, resonator, seconds, tone


def boing(rate):
    # A spring: a dull tone whose pitch wobbles and settles as it dies away.
    wobble = lambda t: 240 * (1 + 0.45 * math.exp(-9 * t) * math.sin(2 * math.pi * 17 * t)) * (1 - 0.3 * t)
    body = lowpass(tone(rate, 0.24, wobble, "triangle"), rate, 2500)
    return envelope(body, rate, attack=0.002, decay=0.07, release=0.02)


def shot(rate):
    # Laser: a pulse sweeping down fast, with a hiss on the attack.
    zap = tone(rate, 0.2, glide(2600, 160, 0.18), "square", duty=0.3)
    hiss = envelope(highpass(noise(rate, 0.03, 2), rate, 3000), rate, attack=0.001, decay=0.01)
    return envelope(mix((lowpass(zap, rate, 7000), 0.8, 0), (hiss, 0.4, 0)), rate,
                    attack=0.001, decay=0.08, release=0.02)


def banh(rate):
    # Bwang: a plucked string with its pitch snapping into tune and a bright overtone.
    string = pluck(rate, 0.4, 330, damping=0.995, seed=3)
    twang = tone(rate, 0.4, glide(990 * 1.25, 990, 0.04), "sine")
    body = mix((string, 1.0, 0), (envelope(twang, rate, attack=0.002, decay=0.06), 0.5, 0))
    return envelope(body, rate, attack=0.002, decay=0.16, release=0.03)


def ooh(rate):
    # A voice's "ooh": glottal pulses through three formants, the pitch and
    # the breath falling away after the onset (held at one level, every
    # cycle reached the same height and it sounded squashed).
    pitch = lambda t: 230 - 60 * t
    source = lowpass(tone(rate, 0.42, pitch, "saw", vibrato=(5.5, 0.015)), rate, 2500)
    formants = mix((resonator(source, rate, 300, 70), 1.0, 0),
                   (resonator(source, rate, 870, 100), 0.8, 0),
                   (resonator(source, rate, 2240, 150), 0.3, 0))
    return envelope(formants, rate, attack=0.05, decay=0.3, release=0.12)


def squish(rate):
    # A berry bursting: a wet splat sweeping down, with a soft plop under it.
    splat = resonator(noise(rate, 0.28, 5), rate, glide(1800, 250, 0.2), 400)
    plop = tone(rate, 0.2, glide(220, 60, 0.15), "sine")
    body = mix((splat, 1.0, 0), (envelope(plop, rate, attack=0.003, decay=0.06), 0.05, 0))
    return envelope(body, rate, attack=0.002, decay=0.08, release=0.03)


def caught(rate):
    # A bright double blip.
    first = envelope(tone(rate, 0.06, const(1046.5), "triangle"), rate, attack=0.002, decay=0.03)
    second = envelope(tone(rate, 0.1, const(1568), "triangle"), rate, attack=0.002, decay=0.04)
    return mix((first, 1.0, 0), (second, 1.0, seconds(rate, 0.05)))


def bonus(rate):
    # Gadget caught: a quick rising chime, C E G C.
    parts = []
    for k, f in enumerate((523.25, 659.25, 783.99, 1046.5)):
        bell = mix((tone(rate, 0.35, const(f), "sine"), 1.0, 0), (tone(rate, 0.35, const(2 * f), "sine"), 0.3, 0))
        parts.append((envelope(bell, rate, attack=0.003, decay=0.12), 0.7, seconds(rate, 0.075 * k)))
    return envelope(mix(*parts), rate, attack=0.001, release=0.05)


def brass(rate, notes, vibrato=(0.0, 0.0)):
    """A muted horn playing (frequency, seconds) notes, each with a 'wah'."""
    out = []
    for f, d in notes:
        wah = lambda t, d=d: 350 + 1400 * math.sin(math.pi * min(1.0, t / d)) ** 0.7
        note = lowpass(tone(rate, d, const(f), "saw", vibrato=vibrato), rate, wah)
        out.extend(envelope(note, rate, attack=0.02, release=0.05))
    return out


def life(rate):
    # Life lost: wah, wah, waaah, sliding away at the end.
    notes = brass(rate, [(392.0, 0.22), (370.0, 0.22)], vibrato=(5, 0.01))
    last = lowpass(tone(rate, 0.55, glide(349.2, 260, 0.55), "saw", vibrato=(6, 0.03)), rate, 1200)
    return concat(notes, envelope(last, rate, attack=0.02, release=0.25))


def rasp(rate):
    # The fizz: a buzzing saw with hiss, fluttering.
    buzz = tone(rate, 0.5, glide(110, 80, 0.5), "saw")
    hiss = highpass(noise(rate, 0.5, 9), rate, 1500)
    flutter = [0.6 + 0.4 * math.sin(2 * math.pi * 28 * i / rate) for i in range(seconds(rate, 0.5))]
    body = [(0.8 * b + 0.35 * h) * f for b, h, f in zip(buzz, hiss, flutter)]
    return envelope(lowpass(body, rate, 4000), rate, attack=0.005, release=0.15)


def ready(rate):
    # Level introduction: a short fanfare, ta-ta-taaa.
    notes = [(392.0, 0.13), (523.25, 0.13), (659.25, 0.13), (783.99, 0.75)]
    return brass(rate, notes, vibrato=(5.5, 0.008))


def gover(rate):
    # Game over: a slow falling phrase in minor, the last note sagging.
    notes = brass(rate, [(392.0, 0.38), (349.23, 0.38), (311.13, 0.38)])
    last = lowpass(tone(rate, 1.3, glide(293.66, 275, 1.3), "saw", vibrato=(4.5, 0.035)), rate,
                   lambda t: 1500 * math.exp(-t * 1.2) + 300)
    return concat(notes, envelope(last, rate, attack=0.03, release=0.5))


def gladness(rate):
    # Level complete: a bright run up and a trill.
    run = [(523.25, 0.09), (659.25, 0.09), (783.99, 0.09), (1046.5, 0.09)]
    trill = [(783.99, 0.06), (1046.5, 0.06)] * 4
    out = []
    for f, d in run + trill + [(1046.5, 0.5)]:
        note = mix((tone(rate, d, const(f), "square", duty=0.25), 0.6, 0), (tone(rate, d, const(f), "triangle"), 0.6, 0))
        out.extend(envelope(lowpass(note, rate, 2200), rate, attack=0.004, release=0.015))
    return envelope(out, rate, attack=0.001, release=0.2)


# File, authoring rate (Hz), oversampling, recipe. The buzzy recipes at
# low rates are made at a multiple of the rate and filtered down, so their
# upper harmonics do not fold back.
EFFECTS = [
    ("boing.wav", 22000, 1, boing),
    ("shot.wav", 28050, 1, shot),
    ("banh.wav", 30050, 1, banh),
    ("Ooh.wav", 23050, 1, ooh),
    ("squish.wav", 12000, 1, squish),
    ("caught.wav", 16500, 1, caught),
    ("bonus.wav", 11000, 1, bonus),
    ("life.wav", 6000, 4, life),
    ("rasp.wav", 12000, 4, rasp),
    ("ready.wav", 5610, 4, ready),
    ("gover.wav", 6500, 4, gover),
    ("gladness.wav", 6000, 4, gladness),
]
