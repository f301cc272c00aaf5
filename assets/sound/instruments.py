"""Recipes of the tune's instruments.

A recipe returns (signal, rate, loop) where rate is the rate at which note
c4 (note 49) plays the signal and loop is (start, end) or None. Pitched
instruments are built from whole cycles of 32 samples, so c4 is middle C
at 8,372 Hz and the loop joins without a seam. At that rate the periods
are the classic tracker ones, so slides and vibrato have their usual depth.
"""
import math

from synth import envelope, glide, highpass, lowpass, mix, noise, tone

CYCLE = 32
PITCHED_RATE = 8372  # 261.6 Hz x 32
DRUM_RATE = 22050


def additive(partials_at, length, loop_from, attack, level_at):
    """Sums harmonics cycle by cycle; from loop_from seconds on the sound
    is frozen so the tail can loop. partials_at(t) gives the harmonic
    amplitudes, level_at(t) the loudness."""
    cycles = int(length * PITCHED_RATE / CYCLE)
    loop_cycle = int(loop_from * PITCHED_RATE / CYCLE)
    out = []
    for c in range(cycles):
        t = min(c, loop_cycle) * CYCLE / PITCHED_RATE
        amps, level = partials_at(t), level_at(t)
        for i in range(CYCLE):
            phase = 2 * math.pi * i / CYCLE
            x = sum(a * math.sin(k * phase) for k, a in enumerate(amps, 1) if a)
            ramp = min(1.0, (c * CYCLE + i) / (attack * PITCHED_RATE)) if attack else 1.0
            out.append(x * level * ramp)
    top = max(abs(x) for x in out)
    return [x / top for x in out], PITCHED_RATE, (loop_cycle * CYCLE, cycles * CYCLE)


def pulse(duty=0.25, decay=0.25, sustain=0.7, harmonics=10):
    """A reedy pulse wave that settles from its bite to a steady tone."""
    amps = [2 / (k * math.pi) * abs(math.sin(k * math.pi * duty)) for k in range(1, int(harmonics) + 1)]
    level = lambda t: sustain + (1 - sustain) * math.exp(-t / decay)
    return additive(lambda t: amps, 1.2, 1.0, 0.004, level)


def square(decay=0.12, sustain=0.2, harmonics=9):
    """A hollow square that dies to a murmur: for quick chord arpeggios."""
    amps = [1 / k if k % 2 else 0 for k in range(1, int(harmonics) + 1)]
    level = lambda t: sustain + (1 - sustain) * math.exp(-t / decay)
    return additive(lambda t: amps, 0.8, 0.6, 0.003, level)


def bass(decay=0.18, sustain=0.35, brightness=6.0):
    """A plucked saw: its upper harmonics fade first, as on a string."""
    def partials(t):
        return [(1 / k) * (0.15 + 0.85 * math.exp(-t * k * brightness)) for k in range(1, 16)]
    level = lambda t: sustain + (1 - sustain) * math.exp(-t / decay)
    return additive(partials, 1.0, 0.8, 0.002, level)


def kick(start=170.0, end=45.0):
    body = tone(DRUM_RATE, 0.32, glide(start, end, 0.1), "sine")
    click = lowpass(noise(DRUM_RATE, 0.006, 11), DRUM_RATE, 3000)
    signal = mix((envelope(body, DRUM_RATE, attack=0.001, decay=0.11), 1.0, 0), (click, 0.4, 0))
    return normalized(signal), DRUM_RATE, None


def snare(tone_hz=185.0):
    rattle = envelope(highpass(noise(DRUM_RATE, 0.22, 12), DRUM_RATE, 1200), DRUM_RATE, attack=0.001, decay=0.06)
    thump = envelope(tone(DRUM_RATE, 0.12, glide(tone_hz * 1.4, tone_hz, 0.03), "triangle"), DRUM_RATE,
                     attack=0.001, decay=0.04)
    return normalized(mix((rattle, 0.8, 0), (thump, 0.6, 0))), DRUM_RATE, None


def hat(decay=0.025):
    tick = highpass(highpass(noise(DRUM_RATE, 0.09, 13), DRUM_RATE, 6000), DRUM_RATE, 6000)
    return normalized(envelope(tick, DRUM_RATE, attack=0.0005, decay=decay)), DRUM_RATE, None


def normalized(signal):
    top = max(abs(x) for x in signal)
    return [x / top for x in signal]
